#include "SoundVariation.h"

#include <algorithm>
#include <cmath>

namespace kavorex
{
namespace
{
// One of the options, each as often as the bank takes it.
float drawOption (const std::vector<int>& options, juce::Random& random)
{
    return static_cast<float> (options[static_cast<size_t> (random.nextInt (static_cast<int> (options.size())))]);
}

double middleOf (std::vector<double> peaks)
{
    std::sort (peaks.begin(), peaks.end());
    return peaks[peaks.size() / 2];
}

struct Step
{
    float travel;     // the largest move, as a share of the knob's travel
    float choiceOdds; // the odds that a choice is drawn again
};

Step stepOf (VaryAmount amount)
{
    switch (amount)
    {
        case VaryAmount::Small: return { 0.04f, 0.0f };
        case VaryAmount::Medium: return { 0.10f, 0.08f };
        case VaryAmount::Large: return { 0.22f, 0.2f };
    }
    return { 0.0f, 0.0f };
}
} // namespace

SoundVariation::SoundVariation (Bank b) : bank (std::move (b)) {}

const SoundSpans& SoundVariation::spansOf (const juce::String& category)
{
    auto found = spansByCategory.find (category);
    if (found == spansByCategory.end())
        found = spansByCategory.emplace (category, SoundSpans::learn (bank, category)).first;
    return found->second;
}

void SoundVariation::measureBankPeaks()
{
    if (peaksMeasured)
        return;
    peaksMeasured = true;
    std::map<juce::String, std::vector<double>> byCategory;
    std::vector<double> all;
    for (const auto& preset : bank.presets)
    {
        const double peak = meter.peakDb (soundValuesOf (preset));
        if (peak <= HitPeakMeter::kSilentDb)
            continue;
        all.push_back (peak);
        byCategory[preset.category].push_back (peak);
    }
    if (all.empty())
    {
        range = { -24.0, 0.0 }; // a bank without a sounding sound: a plain working range
        middlePeakByCategory[{}] = -12.0;
        return;
    }
    range = { *std::min_element (all.begin(), all.end()), *std::max_element (all.begin(), all.end()) };
    for (auto& [category, peaks] : byCategory)
        middlePeakByCategory[category] = middleOf (peaks);
    middlePeakByCategory[{}] = middleOf (all); // for a category the bank does not know
}

double SoundVariation::middlePeakOf (const juce::String& category) const
{
    const auto found = middlePeakByCategory.find (category);
    return (found != middlePeakByCategory.end() ? found : middlePeakByCategory.find ({}))->second;
}

SoundVariation::PeakRange SoundVariation::bankPeakRange()
{
    measureBankPeaks();
    return range;
}

float SoundVariation::levelForPeak (const SoundValues& sound, double targetDb)
{
    // The level is the voice's last gain, so the peak follows it in proportion.
    auto loudest = sound;
    loudest[kLevel] = 100.0f;
    const double peak = meter.peakDb (loudest);
    if (peak <= HitPeakMeter::kSilentDb)
        return -1.0f;
    const double level = 100.0 * std::pow (10.0, (targetDb - peak) / 20.0);
    return level > 100.0 ? -1.0f : static_cast<float> (level);
}

SoundValues SoundVariation::randomize (const juce::String& category, juce::int64 seed)
{
    measureBankPeaks();
    const auto& spans = spansOf (category);
    const double target = middlePeakOf (category);

    juce::Random random (seed);
    for (int draw = 0; draw < kMaxDraws; ++draw)
    {
        SoundValues sound {};
        for (int row = 0; row < kNumPadSoundParams; ++row)
        {
            const auto& span = spans.rows[static_cast<size_t> (row)];
            float value;
            if (takesOptions (row))
                value = drawOption (span.options, random);
            else if (kParamSpecs[row].kind == ParamKind::Int)
                value = span.low + static_cast<float> (random.nextInt (static_cast<int> (span.high - span.low) + 1));
            else
            {
                const float from = travelOf (row, span.low), to = travelOf (row, span.high);
                value = valueAtTravel (row, from + (to - from) * random.nextFloat());
            }
            sound[static_cast<size_t> (row)] = value;
        }
        const float level = levelForPeak (sound, target);
        if (level <= 0.0f)
            continue;
        sound[kLevel] = level;
        const double peak = meter.peakDb (sound);
        if (peak >= range.low && peak <= range.high)
            return sound;
    }
    // Nothing the spans give can be brought into the range (a bank of odd
    // sounds): the category's first sound, as the bank has it.
    for (const auto& preset : bank.presets)
        if (preset.category == category)
            return soundValuesOf (preset);
    return soundValuesOf (Preset {});
}

SoundValues SoundVariation::vary (const SoundValues& sound, VaryAmount amount, const juce::String& category,
                                  juce::int64 seed)
{
    measureBankPeaks();
    const auto& spans = spansOf (category);
    const Step step = stepOf (amount);

    juce::Random random (seed);
    SoundValues varied = sound;
    for (int row = 0; row < kNumPadSoundParams; ++row)
    {
        if (row == kLevel || row == kPan)
            continue;
        const auto& spec = kParamSpecs[row];
        auto& value = varied[static_cast<size_t> (row)];
        if (takesOptions (row))
        {
            const auto& options = spans.rows[static_cast<size_t> (row)].options;
            if (random.nextFloat() < step.choiceOdds && ! options.empty())
                value = drawOption (options, random);
            continue;
        }
        // A triangular move, most often a small one.
        const float move = step.travel * (random.nextFloat() + random.nextFloat() - 1.0f);
        if (value <= spec.min || value >= spec.max)
            continue;
        // A value inside its range stays inside it: it never reaches an end and switches its layer off.
        const float travel = travelOf (row, value);
        const float moved = juce::jlimit (std::min (travel, 0.01f), std::max (travel, 0.99f), travel + move);
        value = valueAtTravel (row, moved);
        if (spec.kind == ParamKind::Int)
            value = std::round (value);
    }

    const double before = meter.peakDb (sound);
    const double target =
        before <= HitPeakMeter::kSilentDb ? middlePeakOf ({}) : juce::jlimit (range.low, range.high, before);
    const float level = levelForPeak (varied, target);
    varied[kLevel] = level < 0.0f ? 100.0f : level;
    return varied;
}
} // namespace kavorex
