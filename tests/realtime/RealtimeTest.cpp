// After prepareToPlay the audio thread must neither allocate nor take any lock,
// the library's included: a host's audio callback may be starved by either. Every
// block here changes every parameter (written from another thread between
// blocks, as a host's automation or the editor would) and carries notes, wheels,
// controllers and all-sound-off, and the host's transport starts, stops and
// jumps under it, so every recomputation path runs.

#include "AudioThreadAudit.h"
#include "plugin/KavorexProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <mutex>
#include <thread>

namespace kavorex
{
TEST (AudioThreadAudit, SeesAllocationsAndLocksOfThisThreadOnly)
{
    std::mutex mutex;
    AuditCounts counts;
    {
        AudioThreadAudit audit;
        auto* volatile p = new int (3);
        delete p;
        void* volatile block = std::malloc (100);
        std::free (block);
        {
            const std::lock_guard<std::mutex> lock (mutex);
        }
        std::thread other ([] { delete new int (4); });
        other.join();
        counts = audit.counts();
    }
    // Starting a thread allocates its state on this thread, so only a lower
    // bound is exact here; the other thread's allocation is not counted.
    EXPECT_GE (counts.allocations, 1);
    EXPECT_GE (counts.frees, 1);
    EXPECT_GE (counts.locks, 1);

    AudioThreadAudit quiet;
    EXPECT_EQ (quiet.counts().allocations, 0);
    EXPECT_EQ (quiet.counts().locks, 0);
}

namespace
{
// Writes every parameter from its own thread whenever the audio side asks,
// and waits for the next request; the handshake is two atomics, so the audio
// thread itself never blocks on a lock.
class ParameterWriter
{
public:
    ParameterWriter (KavorexProcessor& p, uint32_t seed, bool kitToo)
        : processor (p), random (static_cast<juce::int64> (seed)), kit (kitToo)
    {
        thread = std::thread ([this] { run(); });
    }

    ~ParameterWriter()
    {
        quit.store (true);
        thread.join();
    }

    // Blocks until the writer has set every parameter once more.
    void writeAll()
    {
        const int target = written.load() + 1;
        requested.store (target);
        while (written.load() < target)
            std::this_thread::yield();
    }

private:
    void run()
    {
        while (! quit.load())
        {
            if (requested.load() == written.load())
            {
                std::this_thread::yield();
                continue;
            }
            for (auto* param : processor.getParameters())
                param->setValueNotifyingHost (random.nextFloat());
            processor.setEngineMode (random.nextInt (3));
            processor.setPolyphony (1 + random.nextInt (16));
            processor.setBendRange (1 + random.nextInt (24));
            if (kit)
                for (int pad = 0; pad < kNumPads; ++pad)
                {
                    PadSettings routing;
                    routing.note = 36 + random.nextInt (8); // some pads layer
                    routing.channel = random.nextInt (17);
                    routing.output = random.nextInt (kNumOutputs);
                    routing.chokeGroup = random.nextInt (kNumChokeGroups + 1);
                    processor.kit().setPad (pad, routing);
                }
            written.fetch_add (1);
        }
    }

    KavorexProcessor& processor;
    juce::Random random;
    const bool kit;
    std::atomic<int> requested { 0 }, written { 0 };
    std::atomic<bool> quit { false };
    std::thread thread;
};

juce::MidiBuffer busyMidi (juce::Random& random, int samples)
{
    juce::MidiBuffer midi;
    const int last = juce::jmax (0, samples - 1);
    for (int i = 0; i < 12; ++i)
    {
        const int channel = 1 + random.nextInt (16);
        const int at = random.nextInt (last + 1);
        switch (random.nextInt (8))
        {
            case 0:
            case 1:
            case 2:
                midi.addEvent (
                    juce::MidiMessage::noteOn (channel, random.nextInt (128), (juce::uint8) (1 + random.nextInt (127))),
                    at);
                break;
            case 3: midi.addEvent (juce::MidiMessage::noteOff (channel, random.nextInt (128)), at); break;
            case 4: midi.addEvent (juce::MidiMessage::pitchWheel (channel, random.nextInt (16384)), at); break;
            case 5: midi.addEvent (juce::MidiMessage::controllerEvent (channel, 1, random.nextInt (128)), at); break;
            case 6:
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, random.nextBool() ? 120 : 123, 0), at);
                break;
            default:
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, random.nextInt (128), random.nextInt (128)),
                               at);
                break;
        }
    }
    // A host may pass system exclusive data along with the notes.
    const juce::uint8 sysex[] = { 0x7e, 0x7f, 0x06, 0x01, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60 };
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, sizeof (sysex)), random.nextInt (last + 1));
    return midi;
}

// A host's transport that starts, stops, plays on, loops back and now and then
// says nothing, so that the processor's transport watch runs every path.
class WanderingPlayHead : public juce::AudioPlayHead
{
public:
    explicit WanderingPlayHead (juce::Random& r) : random (r) {}

    juce::Optional<PositionInfo> getPosition() const override { return report; }

    // Before each block: what the host reports for it.
    void advance (int samples)
    {
        const int turn = random.nextInt (6);
        if (turn == 0)
            playing = ! playing;
        else if (turn == 1)
            time = random.nextInt (100000); // a jump
        if (turn == 2)
        {
            report = juce::nullopt;
        }
        else
        {
            PositionInfo info;
            info.setIsPlaying (playing);
            info.setIsLooping (turn == 1);
            info.setTimeInSamples (time);
            report = info;
        }
        if (playing)
            time += samples;
    }

private:
    juce::Random& random;
    juce::Optional<PositionInfo> report;
    bool playing = false;
    juce::int64 time = 0;
};

struct RealtimeCase
{
    double rate;
    int maximumBlock;
    uint32_t seed;
    bool kit = false; // kit mode with every output enabled
};

class AudioThread : public ::testing::TestWithParam<RealtimeCase>
{};
} // namespace

TEST_P (AudioThread, RendersWithoutAllocatingOrLocking)
{
    const auto c = GetParam();
    std::printf ("seed %u, %.0f Hz, blocks up to %d\n", c.seed, c.rate, c.maximumBlock);

    KavorexProcessor processor;
    if (c.kit)
    {
        processor.enableAllBuses();
        processor.setKitMode (true);
    }
    // Most controllers learnt, spread over every kind of parameter. Nothing
    // passes their values on to the parameters here, so every block also
    // plays each moved one again as a value in flight.
    juce::ValueTree learnt (MidiLearn::kTreeType);
    for (int controller = 2; controller < 120; ++controller)
        learnt.appendChild (juce::ValueTree ("CC")
                                .setProperty ("number", controller, nullptr)
                                .setProperty ("param", hostParamSpec ((controller * 31) % kNumHostParams).id, nullptr),
                            nullptr);
    processor.midiLearn().fromTree (learnt);
    processor.prepareToPlay (c.rate, c.maximumBlock);
    ParameterWriter writer (processor, c.seed, c.kit);
    juce::Random random (static_cast<juce::int64> (c.seed) + 1);
    WanderingPlayHead playHead (random);
    processor.setPlayHead (&playHead);

    // Larger than the capacity now and then, so a block is split into several engine calls.
    const int channels = processor.getTotalNumOutputChannels();
    juce::AudioBuffer<float> buffer (channels, 3 * processor.getBlockCapacity());
    double peak = 0.0;
    for (int block = 0; block < 150; ++block)
    {
        writer.writeAll();
        const int samples = block % 10 == 9 ? buffer.getNumSamples() : random.nextInt (c.maximumBlock + 1);
        auto midi = busyMidi (random, samples);
        buffer.setSize (channels, samples, false, false, true);
        playHead.advance (samples);

        AuditCounts counts;
        {
            AudioThreadAudit audit;
            processor.processBlock (buffer, midi);
            counts = audit.counts();
        }
        ASSERT_EQ (counts.allocations, 0) << "block " << block;
        ASSERT_EQ (counts.frees, 0) << "block " << block;
        ASSERT_EQ (counts.locks, 0) << "block " << block;
        peak = juce::jmax (peak, static_cast<double> (buffer.getMagnitude (0, samples)));
    }
    EXPECT_GT (peak, 0.0); // the blocks did render sound
}

INSTANTIATE_TEST_SUITE_P (HostRates, AudioThread,
                          ::testing::Values (RealtimeCase { 44100.0, 256, 11 }, RealtimeCase { 48000.0, 1024, 12 },
                                             RealtimeCase { 96000.0, 64, 13 }, RealtimeCase { 192000.0, 512, 14 },
                                             RealtimeCase { 48000.0, 512, 15, true }),
                          [] (const auto& param) {
                              return std::string (param.param.kit ? "kitRate" : "rate")
                                     + std::to_string (static_cast<int> (param.param.rate));
                          });

// The library's own merge of a keyboard state's notes locks the state, so the
// audit fails a block that merges through it.
TEST (AudioThreadAudit, SeesTheLockOfTheKeyboardStatesOwnMerge)
{
    juce::MidiKeyboardState keyboard;
    keyboard.noteOn (1, 60, 0.5f);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    AudioThreadAudit audit;
    keyboard.processNextMidiBuffer (midi, 0, 256, true);
    EXPECT_GE (audit.counts().locks, 1);
}

// Notes played on the keyboard state (as the on-screen keyboard and the pads
// play them) while the audio thread renders: each one sounds in the first
// block that starts after it was played, and no block locks or allocates.
TEST (AudioThreadKeyboard, NotesPlayedWhileRenderingArriveInTheNextBlockWithoutALock)
{
    KavorexProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<int> blocksStarted { 0 }, blocksFinished { 0 };
    std::atomic<int64_t> locks { 0 }, allocations { 0 };
    std::atomic<bool> quit { false };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (4096); // as the plug-in wrappers reserve theirs
        while (! quit.load())
        {
            midi.clear();
            blocksStarted.fetch_add (1);
            AuditCounts counts;
            {
                AudioThreadAudit audit;
                processor.processBlock (buffer, midi);
                counts = audit.counts();
            }
            locks.fetch_add (counts.locks);
            allocations.fetch_add (counts.allocations + counts.frees);
            blocksFinished.fetch_add (1);
            std::this_thread::yield();
        }
    });
    const auto waitForTheNextBlock = [&] {
        const int begun = blocksStarted.load();
        while (blocksFinished.load() < begun + 1)
            std::this_thread::yield();
    };

    waitForTheNextBlock();
    const int before = processor.monitor().triggerCount.load();
    struct Played
    {
        int channel, note;
        float velocity;
    };
    const Played played[] = { { 1, 60, 0.85f }, { 1, 36, 0.2f }, { 10, 38, 1.0f }, { 3, 72, 0.5f } };
    int hits = 0;
    for (const auto& p : played)
    {
        processor.keyboard().noteOn (p.channel, p.note, p.velocity);
        waitForTheNextBlock();
        ++hits;
        EXPECT_EQ (before + hits, processor.monitor().triggerCount.load()) << p.note;
        EXPECT_EQ (p.note, processor.monitor().lastNote.load());
        EXPECT_EQ (juce::MidiMessage::floatValueToMidiByte (p.velocity), processor.monitor().lastVelocity.load());
        processor.keyboard().noteOff (p.channel, p.note, 0.0f);
        waitForTheNextBlock();
    }
    quit.store (true);
    audio.join();

    EXPECT_EQ (locks.load(), 0);
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_EQ (before + hits, processor.monitor().triggerCount.load()) << "each note played once";
}

// A block with system exclusive data is rebuilt without it through a buffer
// reserved in prepareToPlay; a flood of events beyond that reserve is cut
// rather than grow it on the audio thread.
TEST (AudioThreadFlood, SysExWithThousandsOfEventsNeitherAllocatesNorFrees)
{
    KavorexProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;
    const juce::uint8 sysex[] = { 0x7e, 0x7f, 0x06, 0x01, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60 };
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, sizeof (sysex)), 0);
    for (int i = 0; i < 20000; ++i)
        midi.addEvent (i % 2 == 0 ? juce::MidiMessage::noteOn (1 + i % 16, 36 + i % 40, (juce::uint8) 100)
                                  : juce::MidiMessage::noteOff (1 + i % 16, 36 + (i - 1) % 40),
                       i % 512);
    juce::AudioBuffer<float> buffer (2, 512);

    AuditCounts counts;
    {
        AudioThreadAudit audit;
        processor.processBlock (buffer, midi);
        counts = audit.counts();
    }
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.frees, 0);
    EXPECT_EQ (counts.locks, 0);
    EXPECT_GT (buffer.getMagnitude (0, 512), 0.0f);
}

// A kit with every output enabled: pads on Main and on their own outputs,
// sounds changed between blocks, layered and choked hits in every block.
TEST (AudioThreadKit, RendersWithoutAllocatingOrLocking)
{
    for (double rate : { 48000.0, 96000.0 })
    {
        SynthEngine engine;
        engine.prepare (rate, 512);
        engine.setKitMode (true);
        for (int pad = 0; pad < kNumPads; ++pad)
        {
            PadSettings settings = engine.padSettings (pad);
            settings.output = pad % kNumOutputs;
            settings.note = 36 + pad % 6;                                         // some pads layer
            settings.send = pad % 3 == 0 ? 100.0f : static_cast<float> (pad * 7); // some pads keep out of the reverb
            settings.tune = pad % 5 - 2;
            engine.setPadSettings (pad, settings);
        }
        std::vector<float> channels (2 * kNumOutputs * 512);
        SynthEngine::OutputPair aux[kNumOutputs - 1];
        for (int output = 1; output < kNumOutputs; ++output)
            aux[output - 1] = { channels.data() + 2 * output * 512, channels.data() + (2 * output + 1) * 512 };

        juce::Random random (7);
        AuditCounts counts;
        {
            AudioThreadAudit audit;
            for (int block = 0; block < 200; ++block)
            {
                const int pad = random.nextInt (kNumPads);
                const int index = random.nextInt (kNumPadSoundParams);
                const ParamSpec& spec = kParamSpecs[index];
                engine.setPadParameter (pad, index, spec.min + random.nextFloat() * (spec.max - spec.min));
                engine.setParameter (kEqPos,
                                     static_cast<float> (block / 50 % 2)); // the sends before and after the equalizer
                for (int hit = 0; hit < 3; ++hit)
                    engine.noteOn (36 + random.nextInt (8), 1 + random.nextInt (127), 1 + random.nextInt (16));
                engine.render (channels.data(), channels.data() + 512, 1 + random.nextInt (512), aux);
            }
            counts = audit.counts();
        }
        EXPECT_EQ (counts.allocations, 0) << rate;
        EXPECT_EQ (counts.frees, 0) << rate;
        EXPECT_EQ (counts.locks, 0) << rate;
    }
}
} // namespace kavorex
