// Randomize and Vary: new sounds drawn from what the factory bank's sounds use.

#include "KavorexProcessor.h"

namespace kavorex
{
namespace
{
// One for the whole process: it learns from the factory bank, which every
// instance shares, and measures the bank's peaks once. Message thread only.
SoundVariation& factoryVariation (const Bank& factoryBank)
{
    static SoundVariation variation (factoryBank);
    return variation;
}
} // namespace

void KavorexProcessor::randomizeSound (const juce::String& category, juce::int64 seed)
{
    const SoundValues sound = factoryVariation (presetManager.banks().factory()).randomize (category, seed);
    Preset made { "RANDOM " + category.toUpperCase(), category, {} };
    for (int row = 0; row < kNumPadSoundParams; ++row)
        made.values[kParamSpecs[row].id] = sound[static_cast<size_t> (row)];

    const EditHistory::ScopedEdit edit (
        editHistory, EditHistory::stepName ("Randomize " + category, presetManager.soundTarget(), true));
    presetManager.loadNewSound (made, false);
}

void KavorexProcessor::varySound (VaryAmount amount, juce::int64 seed)
{
    const int pad = juce::jmax (0, presetManager.soundTarget());
    SoundValues sound {};
    for (int row = 0; row < kNumPadSoundParams; ++row)
        sound[static_cast<size_t> (row)] = paramValuePtrs[padSoundParam (pad, row)]->load();
    const SoundValues varied =
        factoryVariation (presetManager.banks().factory()).vary (sound, amount, soundCategory(), seed);

    const EditHistory::ScopedEdit edit (editHistory, EditHistory::stepName ("Vary Sound", presetManager.soundTarget()));
    for (int row = 0; row < kNumPadSoundParams; ++row)
        if (varied[static_cast<size_t> (row)] != sound[static_cast<size_t> (row)])
            setAsEdit (padSoundParam (pad, row), varied[static_cast<size_t> (row)]);
    presetManager.markSoundEdited();
    presetManager.sendChangeMessage();
}
} // namespace kavorex
