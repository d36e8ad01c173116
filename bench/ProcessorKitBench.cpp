// Kits in the performance report: a factory kit playing a busy bar of
// sixteenths on Main and with every pad on its own output, a silent kit, and
// the same notes played by today's single-sound instrument (kit off) and by a
// kit whose sixteen pads all hold that one sound, which isolates what the
// kit's bookkeeping costs; and the kit on Main with the kick and hats kept
// out of the reverb (sends below 100 %), which adds the unsent bus.
// Run: build/bench/kavorex_bench --benchmark_filter="Report_(1[6-9]|20)"

#include "ProcessorBenchSupport.h"

#include "presets/FactoryKits.h"

namespace kavorex
{
namespace
{
constexpr int kBlocksPerStep = 23; // a sixteenth at 125 bpm, in blocks of 256

// One bar of sixteenths that plays all sixteen pads of the drum map: kick,
// snare and clap on the beats, hats on every step (open on the last), toms
// in a fill, rim, cymbals and percussion in between.
const std::vector<int>& notesOfStep (int step)
{
    static const std::vector<int> steps[16] = {
        { 36, 42, 49 }, { 42 },     { 42, 51 }, { 44, 42 }, { 36, 38, 42 }, { 42, 54 }, { 37, 42 },     { 42, 56 },
        { 36, 42 },     { 42, 51 }, { 42 },     { 44, 42 }, { 36, 38, 39 }, { 42, 50 }, { 46, 48, 47 }, { 45, 43 },
    };
    return steps[step % 16];
}

void playPattern (juce::MidiBuffer& midi, int block)
{
    if (block % kBlocksPerStep == 0)
        for (const int note : notesOfStep (block / kBlocksPerStep))
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), 0);
}

std::unique_ptr<KavorexProcessor> kitProcessor (bool ownOutputs)
{
    ensureBenchEnvironment();
    auto processor = std::make_unique<KavorexProcessor>();
    processor->loadFactoryKit (0);
    if (ownOutputs)
    {
        processor->enableAllBuses();
        for (int pad = 0; pad < kNumPads; ++pad)
        {
            PadSettings settings = processor->kit().pad (pad);
            settings.output = pad;
            processor->kit().setPad (pad, settings);
        }
    }
    processor->prepareToPlay (kHostRate, kBlock);
    return processor;
}

void Report_16_KitPatternOnMain (benchmark::State& state)
{
    auto processor = kitProcessor (false);
    renderSeconds (state, *processor, playPattern);
    state.SetLabel (kFactoryKits[0].name);
}

void Report_17_KitPatternEachPadOnItsOwnOutput (benchmark::State& state)
{
    auto processor = kitProcessor (true);
    renderSeconds (state, *processor, playPattern);
    state.SetLabel (kFactoryKits[0].name);
}

void Report_18_SilentKit (benchmark::State& state)
{
    auto processor = kitProcessor (false);
    renderSeconds (state, *processor, {});
}

// The kit's kick on every note, kit off (today's instrument), or on every pad.
void Report_19_SingleSoundSamePattern (benchmark::State& state)
{
    const bool asKit = state.range (0) != 0;
    ensureBenchEnvironment();
    auto processor = std::make_unique<KavorexProcessor>();
    const auto kit = makeFactoryKit (kFactoryKits[0], processor->presets().banks().front());
    KitData sameSound = kit;
    for (auto& pad : sameSound.pads)
        pad.values = kit.pads[0].values;
    processor->loadKit (sameSound);
    processor->setKitMode (asKit);
    processor->setPolyphony (16);
    processor->prepareToPlay (kHostRate, kBlock);
    renderSeconds (state, *processor, playPattern);
    state.SetLabel (asKit ? "kit, one sound on every pad" : "kit off");
}
// A project's kit saved and reopened: every pad's values, routing and names.
void Report_20_KitStateRoundTrip (benchmark::State& state)
{
    auto processor = kitProcessor (false);
    for (auto _ : state)
    {
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    }
}
} // namespace

BENCHMARK (Report_16_KitPatternOnMain)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_17_KitPatternEachPadOnItsOwnOutput)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_18_SilentKit)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_19_SingleSoundSamePattern)->ArgName ("kit")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
// Kick, hats and the low toms at sends of 0 to 30 %, the rest sending all.
void Report_16b_KitPatternOnMainWithSends (benchmark::State& state)
{
    auto processor = kitProcessor (false);
    for (const auto [pad, send] : { std::pair { 0, 0.0f }, std::pair { 2, 10.0f }, std::pair { 3, 30.0f },
                                    std::pair { 9, 10.0f }, std::pair { 13, 20.0f } })
    {
        auto* param = processor->parameters().getParameter (hostParamSpec (padSendParam (pad)).id);
        param->setValueNotifyingHost (param->convertTo0to1 (send));
    }
    renderSeconds (state, *processor, playPattern);
    state.SetLabel (kFactoryKits[0].name);
}

BENCHMARK (Report_20_KitStateRoundTrip)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_16b_KitPatternOnMainWithSends)->Unit (benchmark::kMillisecond);
} // namespace kavorex
