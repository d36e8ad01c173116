// A pad's reverb send and tune: a pad at send 0 leaves the reverb's input
// exactly, a send below 100 % plays the same in kit mode as the kit-off sound
// with that send, and a tuned pad plays what the keys play for that note.

#include "EngineTestUtils.h"
#include "presets/FactoryPresetTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kavorex
{

namespace
{
// A master section that gives every stage something to do: a bell boost and a
// low cut, the compressor working, a long reverb loud in the mix.
struct Master
{
    const char* what;
    float eqPos;
    float revType;
    bool compressing;
};

void applyMaster (SynthEngine& engine, const Master& master)
{
    engine.setParameter (kEqPos, master.eqPos);
    engine.setParameter (kEqB2Gain, 6.0f);
    engine.setParameter (kEqLcSlope, 1.0f);
    engine.setParameter (kEqLcFreq, 60.0f);
    engine.setParameter (kRevOn, 1.0f);
    engine.setParameter (kRevType, master.revType);
    engine.setParameter (kRevAmount, 60.0f);
    engine.setParameter (kCompOn, master.compressing ? 1.0f : 0.0f);
    engine.setParameter (kCompThresh, -30.0f);
}

void setSend (SynthEngine& engine, int pad, float send)
{
    PadSettings s = engine.padSettings (pad);
    s.send = send;
    engine.setPadSettings (pad, s);
}

// One sound on pad 1 of a kit (note 36), or the kit-off instrument, with a master section.
void setUp (SynthEngine& engine, double rate, bool kit, const FactoryPresetRecord& sound, const Master& master)
{
    engine.prepare (rate, 512);
    engine.setKitMode (kit);
    for (const auto& o : sound.overrides)
        engine.setParameter (o.index, o.value);
    applyMaster (engine, master);
}

const Master kMasters[] = {
    { "equalizer before a hall", 0.0f, 0.0f, false },
    { "equalizer and compressor before a plate", 0.0f, 1.0f, true },
    { "equalizer after a hall", 1.0f, 0.0f, true },
    { "equalizer before the gated reverb", 0.0f, 4.0f, true },
    { "equalizer after the reverse reverb", 1.0f, 5.0f, false },
};
} // namespace

// The dry render: what the chain gives with the reverb's amount at 0. A pad
// alone at send 0 renders exactly that, in kit mode and with the kit off
// (where the sound's send is pad 1's), wherever the equalizer sits.
TEST (KitSend, APadAloneAtSendZeroRendersTheDryRender)
{
    for (const char* name : { "PUNCH KICK", "CLAP SNARE" })
        for (const Master& master : kMasters)
            for (bool kit : { false, true })
                for (double rate : { 48000.0, 96000.0 })
                {
                    SynthEngine sending, dry;
                    setUp (sending, rate, kit, factory (name), master);
                    setUp (dry, rate, kit, factory (name), master);
                    setSend (sending, 0, 0.0f);
                    dry.setParameter (kRevAmount, 0.0f);
                    const int note = kit ? 36 : 60;
                    sending.noteOn (note, 110);
                    dry.noteOn (note, 110);
                    SCOPED_TRACE (testing::Message() << name << ", " << master.what << ", kit " << kit << ", " << rate);
                    const auto rendered = renderSeconds (sending, 0.5);
                    EXPECT_EQ (rendered, renderSeconds (dry, 0.5));

                    // and the reverb does sound at 100 %, so the test sees the send
                    SynthEngine full;
                    setUp (full, rate, kit, factory (name), master);
                    full.noteOn (note, 110);
                    EXPECT_NE (rendered, renderSeconds (full, 0.5));
                }
}

// A pad's send scales its part of the reverb's input as the kit-off sound's
// send scales the whole bus: the same samples for every send and order.
TEST (KitSend, APadAloneSendsAsTheKitOffSoundWithTheSameSend)
{
    for (float send : { 0.0f, 30.0f, 75.0f, 99.5f, 100.0f })
        for (const Master& master : kMasters)
        {
            SynthEngine kitOff, kit;
            setUp (kitOff, 48000.0, false, factory ("CLAP SNARE"), master);
            setUp (kit, 48000.0, true, factory ("CLAP SNARE"), master);
            setSend (kitOff, 0, send);
            setSend (kit, 0, send);
            kitOff.noteOn (60, 100);
            kit.noteOn (36, 100);
            EXPECT_EQ (renderSeconds (kitOff, 0.4), renderSeconds (kit, 0.4)) << send << " %, " << master.what;
        }
}

// Where the bus reaches the reverb as the voices made it (the equalizer after
// the reverb, no oversampling), a pad at send 0 takes no part in the wet
// sound: with the dry level at 0, the kit plays what its other pad plays alone.
TEST (KitSend, APadAtSendZeroIsNotInTheReverbsInput)
{
    for (float otherSend : { 100.0f, 40.0f })
        for (float revType : { 0.0f, 4.0f, 5.0f })
        {
            auto make = [&] (SynthEngine& engine, bool withDryPad) {
                setUp (engine, 96000.0, true, factory ("CLAP SNARE"), { "", 1.0f, revType, false });
                engine.setParameter (kRevDry, 0.0f);
                engine.setParameter (kLimOn, 0.0f);
                const auto& kick = factory ("PUNCH KICK");
                for (const auto& o : kick.overrides)
                    if (o.index < kNumPadSoundParams)
                        engine.setPadParameter (1, o.index, o.value);
                PadSettings snare = engine.padSettings (0);
                snare.note = 38;
                engine.setPadSettings (0, snare);
                setSend (engine, 0, otherSend);
                setSend (engine, 1, 0.0f);
                engine.noteOn (38, 100);
                if (withDryPad)
                    engine.noteOn (36, 127);
            };
            SynthEngine both, alone;
            make (both, true);
            make (alone, false);
            EXPECT_EQ (renderSeconds (both, 0.5), renderSeconds (alone, 0.5))
                << "other pad at " << otherSend << " %, reverb type " << revType;
        }
}

// The sends touch only the reverb's input: with its amount at 0 a kit of
// several pads renders the same samples whatever they send.
TEST (KitSend, TheDryPathIsTheSameWhateverTheSends)
{
    for (const Master& master : kMasters)
        for (double rate : { 48000.0, 96000.0 })
        {
            auto render = [&] (bool sending) {
                SynthEngine engine;
                setUp (engine, rate, true, factory ("CLAP SNARE"), master);
                engine.setParameter (kRevAmount, 0.0f);
                for (const char* name : { "PUNCH KICK", "CLOSED HAT" })
                {
                    const int pad = name[0] == 'P' ? 1 : 2;
                    for (const auto& o : factory (name).overrides)
                        if (o.index < kNumPadSoundParams)
                            engine.setPadParameter (pad, o.index, o.value);
                }
                if (sending)
                {
                    setSend (engine, 1, 0.0f);
                    setSend (engine, 2, 35.0f);
                }
                for (int note : { 36, 38, 42 })
                    engine.noteOn (note, 120);
                return renderSeconds (engine, 0.4);
            };
            EXPECT_EQ (render (true), render (false)) << master.what << ", " << rate;
        }
}

// A tuned pad plays what the kit-off instrument plays for the note its tune
// away from 60: tone, noise filter and voice filter all follow their key tracking.
TEST (KitTune, ATunedPadPlaysWhatTheKeysPlayForThatNote)
{
    for (const char* name : { "PUNCH KICK", "LOW TOM", "CLAP SNARE", "CLOSED HAT", "EPROM CLAP" })
        for (int tune : { 7, -5, 24, -24, 0 })
        {
            SynthEngine kitOff, kit;
            const Master master = kMasters[0];
            setUp (kitOff, 48000.0, false, factory (name), master);
            setUp (kit, 48000.0, true, factory (name), master);
            PadSettings s = kit.padSettings (0);
            s.tune = tune;
            kit.setPadSettings (0, s);
            kitOff.noteOn (60 + tune, 100);
            kit.noteOn (36, 100);
            EXPECT_EQ (renderSeconds (kitOff, 0.3), renderSeconds (kit, 0.3)) << name << " at " << tune;
        }
}

// The tune is taken at each new hit: a sounding voice keeps its pitch.
TEST (KitTune, ATuneChangeReachesTheNextHit)
{
    SynthEngine kit, reference;
    for (auto* engine : { &kit, &reference })
    {
        engine->prepare (48000.0, 512);
        engine->setKitMode (true);
    }
    kit.noteOn (36, 100);
    reference.noteOn (36, 100);
    PadSettings s = kit.padSettings (0);
    s.tune = 12;
    kit.setPadSettings (0, s);
    EXPECT_EQ (renderSeconds (kit, 0.1), renderSeconds (reference, 0.1));
    kit.noteOn (36, 100);
    EXPECT_EQ (kit.voices()[1].keyOffset, 12);
}

TEST (KitTune, TuneAndSendAreHeldToTheirRanges)
{
    SynthEngine kit;
    PadSettings s;
    s.tune = 99;
    s.send = 250.0f;
    kit.setPadSettings (3, s);
    EXPECT_EQ (kit.padSettings (3).tune, 24);
    EXPECT_EQ (kit.padSettings (3).send, 100.0f);
    s.tune = -99;
    s.send = std::numeric_limits<float>::quiet_NaN();
    kit.setPadSettings (3, s);
    EXPECT_EQ (kit.padSettings (3).tune, -24);
    EXPECT_EQ (kit.padSettings (3).send, 100.0f);
}
} // namespace kavorex
