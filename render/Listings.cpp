#include "Listings.h"

#include <charconv>

namespace kavorex
{
std::string formatExactFloat (float value)
{
    // The shortest form that reads back as the same float, independent of the C locale.
    char text[64] {};
    const auto result = std::to_chars (text, text + sizeof (text), value);
    return std::string (text, result.ptr);
}

void printParameters (const KavorexProcessor& processor, std::ostream& out)
{
    for (int i = 0; i < kNumParams; ++i)
        out << kParamSpecs[i].id << ' '
            << formatExactFloat (processor.parameters().getRawParameterValue (kParamSpecs[i].id)->load()) << '\n';
}

void listPresets (const KavorexProcessor& processor, const juce::String& category, std::ostream& out)
{
    const auto& presets = processor.presets().currentBankRef().presets;
    for (size_t i = 0; i < presets.size(); ++i)
        if (category.isEmpty() || presets[i].category == category)
            out << i << '\t' << presets[i].category.toStdString() << '\t' << presets[i].name.toStdString() << '\n';
}
} // namespace kavorex
