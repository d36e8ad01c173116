// kavorex-bank-report: renders every factory preset (note 60, velocity 100,
// 48 kHz) and prints its peak, loudness, length, spectral centroid and pitch,
// then a summary per category. "--tsv" prints tab-separated rows only.

#include "BankRender.h"
#include "SoundMeasures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace kavorex;

namespace
{
struct CategorySummary
{
    int count = 0;
    double peakMin = 1e9, peakMax = -1e9, peakSum = 0.0;
    double centroidMin = 1e9, centroidMax = -1e9;
};
} // namespace

int main (int argc, char** argv)
{
    const bool tsv = argc > 1 && std::strcmp (argv[1], "--tsv") == 0;
    std::vector<std::string> order;
    std::map<std::string, CategorySummary> summaries;

    if (! tsv)
        std::printf ("%-4s %-18s %-6s %8s %8s %8s %9s %8s %6s %6s\n", "#", "name", "cat", "peak dB", "loud dB",
                     "len ms", "centr Hz", "pitch Hz", ">4k", "<150");
    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        const auto& record = kFactoryPresets[i];
        const auto sound = renderFactoryRecord (record);
        const auto m = measureSound (sound.left, sound.right, 48000.0);

        if (tsv)
            std::printf ("%d\t%s\t%s\t%.2f\t%.2f\t%.0f\t%.0f\t%.1f\t%.3f\t%.3f\n", i + 1, record.name, record.category,
                         m.peakDb, m.loudnessDb, m.lengthMs, m.centroidHz, m.pitchHz, m.highShare, m.lowShare);
        else
            std::printf ("%-4d %-18s %-6s %8.2f %8.2f %8.0f %9.0f %8.1f %6.2f %6.2f%s\n", i + 1, record.name,
                         record.category, m.peakDb, m.loudnessDb, m.lengthMs, m.centroidHz, m.pitchHz, m.highShare,
                         m.lowShare, m.finite ? "" : "  NOT FINITE");
        std::fflush (stdout);

        auto& s = summaries[record.category];
        if (s.count == 0)
            order.push_back (record.category);
        ++s.count;
        s.peakMin = std::min (s.peakMin, m.peakDb);
        s.peakMax = std::max (s.peakMax, m.peakDb);
        s.peakSum += m.peakDb;
        s.centroidMin = std::min (s.centroidMin, m.centroidHz);
        s.centroidMax = std::max (s.centroidMax, m.centroidHz);
    }

    if (tsv)
        return 0;
    std::printf ("\n%-6s %5s %24s %22s\n", "cat", "count", "peak dB min/mean/max", "centroid Hz min..max");
    for (const auto& name : order)
    {
        const auto& s = summaries[name];
        std::printf ("%-6s %5d %8.2f %6.2f %8.2f %10.0f .. %8.0f\n", name.c_str(), s.count, s.peakMin,
                     s.peakSum / s.count, s.peakMax, s.centroidMin, s.centroidMax);
    }
    return 0;
}
