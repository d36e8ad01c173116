// The processor as the LV2 wrapper makes it: every output switched on, the
// "Separate outputs" setting that decides whether the pads use them, and the
// values its host is told after a start, a restored state or a program change.

#include "ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavorex
{
namespace
{
using Wrapper = juce::AudioProcessor::WrapperType;

// A processor made as the given wrapper makes one (the LV2 wrapper switches every output on).
std::unique_ptr<KavorexProcessor> makeProcessor (Wrapper wrapper, bool allOutputs = true)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
    auto processor = std::make_unique<KavorexProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    if (allOutputs)
        processor->enableAllBuses();
    processor->prepareToPlay (48000.0, 512);
    return processor;
}

// The snare pad (pad 2, note 38) on an output, hit once: the block's buffer.
juce::AudioBuffer<float> snareOn (KavorexProcessor& processor, int output)
{
    processor.setKitMode (true);
    PadSettings snare = processor.kit().pad (1);
    snare.output = output;
    processor.kit().setPad (1, snare);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 38, (juce::uint8) 110), 0);
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 2048);
    buffer.clear();
    for (int channel = 2; channel < buffer.getNumChannels(); ++channel)
        buffer.getWritePointer (channel)[7] = 0.5f; // what a host may leave in a buffer it reuses
    processor.processBlock (buffer, midi);
    return buffer;
}

float peakOfPair (const juce::AudioBuffer<float>& buffer, int output)
{
    return std::max (buffer.getMagnitude (2 * output, 0, buffer.getNumSamples()),
                     buffer.getMagnitude (2 * output + 1, 0, buffer.getNumSamples()));
}

bool sameMain (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return false;
    return true;
}

juce::String stateText (KavorexProcessor& processor)
{
    const auto saved = saveState (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    return xml != nullptr ? xml->toString() : juce::String();
}

// Counts what the processor tells its host, as the wrappers listen to it.
struct HostEar : juce::AudioProcessorListener
{
    std::vector<int> told = std::vector<int> (static_cast<size_t> (kNumHostParams), 0);
    int gestures = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        if (index >= 0 && index < kNumHostParams)
            ++told[static_cast<size_t> (index)];
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    int untold() const { return static_cast<int> (std::count (told.begin(), told.end(), 0)); }
    void forget()
    {
        std::fill (told.begin(), told.end(), 0);
        gestures = 0;
    }
};
} // namespace

// LV2 cannot tell which outputs the host connected, so a pad on Out 5 plays on
// Main, exactly as if it were routed there, until "Separate outputs" is on;
// the VST3 build follows the host's buses alone.
TEST (Lv2Outputs, APadOnOut5PlaysOnMainUntilSeparateOutputsIsOn)
{
    struct Case
    {
        const char* name;
        Wrapper wrapper;
        bool separate, onMain;
    };
    for (const Case& c : { Case { "LV2, off", juce::AudioProcessor::wrapperType_LV2, false, true },
                           Case { "LV2, on", juce::AudioProcessor::wrapperType_LV2, true, false },
                           Case { "VST3, off", juce::AudioProcessor::wrapperType_VST3, false, false } })
    {
        auto processor = makeProcessor (c.wrapper);
        EXPECT_EQ (processor->kit().separateOutputs(), c.wrapper != juce::AudioProcessor::wrapperType_LV2) << c.name;
        processor->kit().setSeparateOutputs (c.separate);
        const auto out5 = snareOn (*processor, 4);
        auto reference = makeProcessor (c.wrapper);
        reference->kit().setSeparateOutputs (c.separate);
        const auto main = snareOn (*reference, 0);

        std::printf ("%s: Main %.1f dBFS, Out 5 %.1f dBFS\n", c.name,
                     juce::Decibels::gainToDecibels (peakOfPair (out5, 0)),
                     juce::Decibels::gainToDecibels (peakOfPair (out5, 4)));
        EXPECT_EQ (sameMain (out5, main), c.onMain) << c.name;
        EXPECT_EQ (peakOfPair (out5, 4) > 0.05f, ! c.onMain) << c.name;
        for (int output = 1; output < kNumOutputs; ++output)
            if (output != 4 || c.onMain)
                EXPECT_EQ (peakOfPair (out5, output), 0.0f) << c.name << ", Out " << output + 1;
        EXPECT_EQ (processor->isOutputEnabled (4), ! c.onMain) << c.name;
        EXPECT_EQ (processor->outputsWaitForSeparateSetting(), c.onMain) << c.name;
    }
}

// Stored only where it differs from what the format starts with: an LV2
// state or kit file without it (one from before the setting too) plays every
// pad on Main, one from VST3 follows the buses as before.
TEST (Lv2Outputs, SeparateOutputsTravelsInTheStateAndTheKitFile)
{
    auto lv2 = makeProcessor (juce::AudioProcessor::wrapperType_LV2);
    lv2->setKitMode (true);
    PadSettings snare = lv2->kit().pad (1);
    snare.output = 4;
    lv2->kit().setPad (1, snare);
    const auto off = saveState (*lv2);
    EXPECT_FALSE (stateText (*lv2).contains ("separateOutputs"));
    lv2->kit().setSeparateOutputs (true);
    const auto on = saveState (*lv2);
    EXPECT_TRUE (stateText (*lv2).contains ("separateOutputs=\"1\""));

    struct Case
    {
        const char* name;
        Wrapper wrapper;
        const juce::MemoryBlock* state;
        bool separate;
    };
    const auto lv2Type = juce::AudioProcessor::wrapperType_LV2, vst3Type = juce::AudioProcessor::wrapperType_VST3;
    for (const Case& c : { Case { "LV2 state, on, into LV2", lv2Type, &on, true },
                           Case { "LV2 state without it, into LV2", lv2Type, &off, false },
                           Case { "the same, into VST3", vst3Type, &off, true },
                           Case { "LV2 state, on, into VST3", vst3Type, &on, true } })
    {
        auto restored = makeProcessor (c.wrapper);
        restored->kit().setSeparateOutputs (! c.separate);
        restoreState (*restored, *c.state);
        EXPECT_EQ (restored->kit().separateOutputs(), c.separate) << c.name;
        EXPECT_EQ (restored->kit().pad (1).output, 4) << c.name;
        if (c.wrapper == lv2Type)
            EXPECT_EQ (saveState (*restored), *c.state) << c.name;
    }

    // A VST3 kit state names no setting, as before.
    auto vst3 = makeProcessor (vst3Type);
    restoreState (*vst3, on);
    EXPECT_FALSE (stateText (*vst3).contains ("separateOutputs"));

    // The kit file: written where it differs from the start, read back; a file without it starts as the format does.
    const auto file = KavorexProcessor::kitsFolder().getChildFile ("Separate.kvkit");
    ASSERT_TRUE (lv2->saveKitFile (file));
    EXPECT_TRUE (file.loadFileAsString().contains ("separateOutputs=\"1\""));
    const auto plainFile = KavorexProcessor::kitsFolder().getChildFile ("Plain.kvkit");
    ASSERT_TRUE (vst3->saveKitFile (plainFile));
    EXPECT_FALSE (plainFile.loadFileAsString().contains ("separateOutputs"));
    for (const auto& [kitFile, separate] : { std::pair { file, true }, std::pair { plainFile, false } })
    {
        auto loading = makeProcessor (lv2Type);
        loading->kit().setSeparateOutputs (! separate);
        juce::String error;
        ASSERT_TRUE (loading->loadKitFile (kitFile, error)) << error;
        EXPECT_EQ (loading->kit().separateOutputs(), separate) << kitFile.getFileName();
    }
    file.deleteFile();
    plainFile.deleteFile();
}

// An LV2 host hears a value only when the processor reports it, so after the
// start, a restored state and a program change every value is reported once,
// without a gesture or an undo step; other formats report nothing extra.
TEST (Lv2HostValues, EveryValueIsReportedAfterStartRestoreAndProgramChange)
{
    for (const Wrapper wrapper : { juce::AudioProcessor::wrapperType_LV2, juce::AudioProcessor::wrapperType_VST3 })
    {
        const bool lv2 = wrapper == juce::AudioProcessor::wrapperType_LV2;
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        KavorexProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        HostEar ear;
        processor.addListener (&ear);

        processor.prepareToPlay (48000.0, 512);
        processor.announceHostValuesNow();
        EXPECT_EQ (ear.untold(), lv2 ? 0 : kNumHostParams) << "after the start, LV2: " << lv2;
        EXPECT_EQ (*std::max_element (ear.told.begin(), ear.told.end()), lv2 ? 1 : 0);

        const auto saved = saveState (processor);
        ear.forget();
        restoreState (processor, saved); // nothing changes, so nothing but the report tells the host
        processor.announceHostValuesNow();
        EXPECT_EQ (ear.untold(), lv2 ? 0 : kNumHostParams) << "after a restore, LV2: " << lv2;

        EXPECT_EQ (ear.gestures, 0);

        ear.forget();
        processor.setCurrentProgram (5); // the preset's own values come with gestures, as they always did
        const int gesturesOfTheLoad = ear.gestures;
        processor.announceHostValuesNow();
        EXPECT_EQ (ear.untold() == 0, lv2) << "after a program change, LV2: " << lv2;
        EXPECT_EQ (ear.gestures, gesturesOfTheLoad);
        EXPECT_FALSE (processor.history().canUndo());
        processor.removeListener (&ear);
    }
}
} // namespace kavorex
