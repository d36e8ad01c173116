// Kit mode in the engine: which pads a note plays, how pads cut each other,
// and that a pad sounds exactly as its sound does with the kit off.

#include "EngineTestUtils.h"
#include "../SimdLevels.h"
#include "presets/FactoryPresetTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace kavorex
{
namespace
{
int findFactory (const char* name)
{
    for (int i = 0; i < kNumFactoryPresets; ++i)
        if (std::strcmp (kFactoryPresets[i].name, name) == 0)
            return i;
    return -1;
}

std::set<int> padsSounding (const SynthEngine& engine)
{
    std::set<int> pads;
    for (int slot = 0; slot < SynthEngine::kNumVoices; ++slot)
        if (engine.voices()[slot].active && ! engine.voices()[slot].fading)
            pads.insert (engine.padOfVoice (slot));
    return pads;
}

struct KitEngine
{
    explicit KitEngine (double rate = 48000.0)
    {
        engine.prepare (rate, 512);
        engine.setKitMode (true);
        for (int pad = 0; pad < kNumPads; ++pad)
            for (int index : { kAmpDecay, kNoiseDecay }) // long enough to be still sounding when asked
                engine.setPadParameter (pad, index, 5000.0f);
    }

    void place (int pad, int note, int channel = 0, int chokeGroup = 0)
    {
        PadSettings s = engine.padSettings (pad);
        s.note = note;
        s.channel = channel;
        s.chokeGroup = chokeGroup;
        engine.setPadSettings (pad, s);
    }

    // Turns on a pad's mute or solo.
    void flag (int pad, bool PadSettings::*field)
    {
        PadSettings s = engine.padSettings (pad);
        s.*field = true;
        engine.setPadSettings (pad, s);
    }

    SynthEngine engine;
};
} // namespace

// A factory sound on pad 7 at note 77 renders, through the same master chain,
// the very samples that the kit-off instrument renders for note 60.
TEST (Kit, APadPlaysItsSoundAsTheKitOffInstrumentPlaysNote60)
{
    for (const char* name : { "PUNCH KICK", "CLAP SNARE", "CLOSED HAT", "EPROM CLAP" })
    {
        const int preset = findFactory (name);
        ASSERT_GE (preset, 0) << name;
        for (double rate : { 44100.0, 48000.0, 96000.0 })
            for (int velocity : { 30, 127 })
                for (SimdLevel path : runnableSimdLevels())
                {
                    SimdLevelScope scope (path);
                    SynthEngine single;
                    single.prepare (rate, 512);
                    KitEngine kit (rate);
                    for (int pad = 0; pad < kNumPads; ++pad)
                        for (int i = 0; i < kNumPadSoundParams; ++i)
                            kit.engine.setPadParameter (pad, i, kParamSpecs[i].defaultValue);
                    kit.place (6, 77);
                    for (const auto& o : kFactoryPresets[preset].overrides)
                    {
                        single.setParameter (o.index, o.value);
                        if (o.index < kNumPadSoundParams)
                            kit.engine.setPadParameter (6, o.index, o.value);
                        else
                            kit.engine.setParameter (o.index, o.value);
                    }

                    single.noteOn (60, velocity);
                    kit.engine.noteOn (77, velocity, 1);
                    ASSERT_EQ (padsSounding (kit.engine), std::set<int> { 6 });
                    EXPECT_EQ (renderSeconds (single, 0.4), renderSeconds (kit.engine, 0.4))
                        << name << " at " << rate << " Hz, velocity " << velocity << ", " << simdLevelName (path);
                }
    }
}

TEST (Kit, ANotePlaysEveryPadOnItsNoteAndChannel)
{
    struct Case
    {
        std::string what;
        void (*setUp) (KitEngine&);
        int note, channel;
        std::set<int> pads;
    };
    const Case cases[] = {
        { "the drum map's snare", [] (KitEngine&) {}, 38, 1, { 1 } },
        { "two pads on one note layer", [] (KitEngine& k) { k.place (5, 38); }, 38, 1, { 1, 5 } },
        { "a note no pad is on", [] (KitEngine&) {}, 60, 1, {} },
        { "a pad on channel 10, played on 1", [] (KitEngine& k) { k.place (0, 36, 10); }, 36, 1, {} },
        { "a pad on channel 10, played on 10", [] (KitEngine& k) { k.place (0, 36, 10); }, 36, 10, { 0 } },
        { "a muted pad", [] (KitEngine& k) { k.flag (0, &PadSettings::mute); }, 36, 1, {} },
        { "another pad soloed", [] (KitEngine& k) { k.flag (4, &PadSettings::solo); }, 36, 1, {} },
        { "the soloed pad", [] (KitEngine& k) { k.flag (4, &PadSettings::solo); }, 39, 1, { 4 } },
    };
    for (const auto& c : cases)
    {
        KitEngine kit;
        c.setUp (kit);
        kit.engine.noteOn (c.note, 100, c.channel);
        EXPECT_EQ (padsSounding (kit.engine), c.pads) << c.what;
    }
}

TEST (Kit, AHitFadesItsPadsVoiceAndTheOtherPadsOfItsChokeGroupWithin4Ms)
{
    KitEngine kit;
    kit.engine.noteOn (36, 100); // kick
    kit.engine.noteOn (46, 100); // open hat
    renderHostSamples (kit.engine, 480);
    ASSERT_EQ (padsSounding (kit.engine), (std::set<int> { 0, 3 }));

    kit.engine.noteOn (42, 100); // the closed hat cuts the open hat, not the kick
    EXPECT_EQ (padsSounding (kit.engine), (std::set<int> { 0, 2 }));
    renderHostSamples (kit.engine, 200); // the 4 ms fade at 48 kHz, its step truncated
    for (int slot = 0; slot < SynthEngine::kNumVoices; ++slot)
        if (kit.engine.voices()[slot].active)
            EXPECT_NE (kit.engine.padOfVoice (slot), 3) << "the open hat still sounds";

    kit.engine.noteOn (36, 90); // the kick again: its first voice fades
    EXPECT_EQ (activeVoiceCount (kit.engine), 3);
    EXPECT_EQ (padsSounding (kit.engine), (std::set<int> { 0, 2 }));
}

TEST (Kit, TheVoiceLimitCountsEachPadsOwnVoices)
{
    KitEngine kit;
    kit.engine.setPolyphony (1);
    kit.place (1, 60);
    kit.place (2, 60); // two layered pads: each keeps its voice at a limit of one
    kit.engine.noteOn (36, 100);
    for (int hit = 0; hit < 12; ++hit)
    {
        kit.engine.noteOn (60, 100);
        renderHostSamples (kit.engine, 64);
    }
    EXPECT_EQ (padsSounding (kit.engine), (std::set<int> { 0, 1, 2 }));
}

TEST (Kit, TheOldestOfTheTwentyFourSlotsRestartsWhenAllAreBusy)
{
    KitEngine kit;
    for (int hit = 0; hit < SynthEngine::kNumVoices; ++hit)
        kit.engine.noteOn (defaultPadSettings (hit % kNumPads).note, 100);
    ASSERT_EQ (activeVoiceCount (kit.engine), SynthEngine::kNumVoices);
    renderHostSamples (kit.engine, 1); // ages now differ by nothing: the lowest slot is the oldest
    kit.engine.noteOn (defaultPadSettings (9).note, 100);
    EXPECT_EQ (activeVoiceCount (kit.engine), SynthEngine::kNumVoices);
    EXPECT_EQ (kit.engine.padOfVoice (0), 9);
}

TEST (Kit, OnlyThePadThatChangedIsRecomputedAndEngineSettingsReachEveryPad)
{
    KitEngine kit;
    kit.engine.updateVoiceParams();
    const VoiceParams before4 = kit.engine.padVoiceParams (4);
    const int32_t before5 = kit.engine.padVoiceParams (5).basePitch;
    kit.engine.setPadParameter (5, kTonePitch, 200.0f);
    kit.engine.updateVoiceParams();
    EXPECT_NE (kit.engine.padVoiceParams (5).basePitch, before5);
    EXPECT_EQ (0, std::memcmp (&before4, &kit.engine.padVoiceParams (4), sizeof before4));

    kit.engine.setEngineMode (2);
    kit.engine.updateVoiceParams();
    for (int pad = 0; pad < kNumPads; ++pad)
        EXPECT_EQ (kit.engine.padVoiceParams (pad).engineMode, 2) << pad;
}

// Each pad's voices render with their own pad's sound, whether the pad before
// holds the same sound (the two then render as one group) or another: the
// voices of two pads together add up to what each pad's voices give alone.
TEST (Kit, PadsRenderTheirOwnSoundsWhetherOrNotTheirNeighboursShareThem)
{
    constexpr int kSamples = 3000;
    for (const bool sameSound : { true, false })
        for (SimdLevel path : runnableSimdLevels())
        {
            SimdLevelScope scope (path);
            // Pads 1 and 2 (both sounding, or only one of them) into the voice buses.
            const auto render = [sameSound] (bool first, bool second) {
                KitEngine kit;
                kit.place (1, 60);
                kit.place (2, 61);
                kit.engine.setFewestVoicesForLanes (1);
                for (int pad : { 1, 2 })
                {
                    kit.engine.setPadParameter (pad, kLevel, 20.0f);     // the sum stays far from the bus limit
                    kit.engine.setPadParameter (pad, kNoiseLevel, 0.0f); // no voice draws random numbers
                }
                for (int i = 0; i < kNumPadSoundParams; ++i)
                    kit.engine.setPadParameter (2, i, kit.engine.padParameter (1, i));
                if (! sameSound)
                    kit.engine.setPadParameter (2, kTonePitch, 333.0f);
                kit.engine.updateVoiceParams();
                for (int hit = 0; hit < 3; ++hit)
                {
                    if (first)
                        kit.engine.noteOn (60, 90, 1);
                    if (second)
                        kit.engine.noteOn (61, 90, 1);
                }
                std::vector<int32_t> left (kSamples, 0), right (kSamples, 0);
                for (int done = 0; done < kSamples; done += 500)
                    kit.engine.renderVoices (left.data() + done, right.data() + done, 500);
                left.insert (left.end(), right.begin(), right.end());
                return left;
            };
            const std::vector<int32_t> both = render (true, true), first = render (true, false),
                                       second = render (false, true);
            for (size_t i = 0; i < both.size(); ++i)
                ASSERT_EQ (both[i], first[i] + second[i])
                    << (sameSound ? "one sound" : "two sounds") << ", " << simdLevelName (path) << ", sample " << i;
        }
}
} // namespace kavorex
