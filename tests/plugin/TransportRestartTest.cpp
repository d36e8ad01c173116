// A song played from the same place gives the same bits, whatever the instance
// did before: at every start of the host's transport the sound's running state
// (the note count that seeds the noise, the reverb's modulation and colour, the
// equalizer's carried errors, the limiter's rest) starts again as in a freshly
// prepared instance.

#include "ProcessorTestUtils.h"
#include "plugin/TransportWatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kavorex
{
namespace
{
constexpr double kHostRate = 48000.0;
constexpr int kBlock = 512;

using Position = juce::AudioPlayHead::PositionInfo;

Position positionAt (bool playing, juce::int64 time, bool looping = false)
{
    Position position;
    position.setIsPlaying (playing);
    position.setTimeInSamples (time);
    position.setIsLooping (looping);
    return position;
}

// What a host's play head says for the block about to be processed; an LV2 host
// sends nothing in the blocks between a start, a stop and a jump.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<Position> getPosition() const override { return report; }
    juce::Optional<Position> report;
};

struct SoundCase
{
    const char* name;
    bool factoryKit;
    float revType, revColor;
};

// A sound whose every running part is heard: noise in the voices, the reverb
// (its colour holding samples at 80 %), a boosted equalizer band, the
// compressor and the limiter.
void setUpSound (KavorexProcessor& processor, const SoundCase& c)
{
    if (c.factoryKit)
        processor.loadFactoryKit (0);
    setPlainValue (processor, "revOn", 1.0f);
    setPlainValue (processor, "revType", c.revType);
    setPlainValue (processor, "revColor", c.revColor);
    setPlainValue (processor, "revDecay", 0.3f);
    setPlainValue (processor, "eqB2Gain", 6.0f);
    setPlainValue (processor, "compOn", 1.0f);
}

juce::MidiBuffer notesAt (std::initializer_list<std::pair<int, int>> noteAndPosition)
{
    juce::MidiBuffer midi;
    for (const auto& [note, position] : noteAndPosition)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), position);
    return midi;
}

// The song: a few hits over the first blocks of the kit's drum map (every note
// plays the one sound with the kit off), then its tails.
juce::MidiBuffer songBlock (int block)
{
    switch (block)
    {
        case 0: return notesAt ({ { 36, 0 }, { 42, 300 } });
        case 4: return notesAt ({ { 38, 100 }, { 42, 101 } });
        case 9: return notesAt ({ { 36, 17 }, { 46, 400 } });
        default: return {};
    }
}
constexpr int kSongBlocks = 40;  // some 0.43 s
constexpr int kLoopBlocks = 500; // 5.3 s: long enough for every tail to end

// Plays the song block after block with the transport playing from `from`;
// a looping host jumps back to `from` after every `blocks` blocks.
std::vector<float> playSong (KavorexProcessor& processor, FakePlayHead& head, juce::int64 from, bool sparseReports,
                             int passes = 1, int blocks = kSongBlocks)
{
    std::vector<float> out;
    for (int pass = 0; pass < passes; ++pass)
        for (int block = 0; block < blocks; ++block)
        {
            if (pass > 0 && block == 0)
            {
                EXPECT_TRUE (processor.engine().isAtRest()) << "a tail still rings at the loop's end";
            }
            if (block == 0 || ! sparseReports)
                head.report = positionAt (true, from + block * kBlock, passes > 1);
            else
                head.report = juce::nullopt;
            const auto buffer = renderBlock (processor, 2, kBlock, songBlock (block));
            for (int channel = 0; channel < 2; ++channel)
                out.insert (out.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + kBlock);
        }
    return out;
}

// Before the song the transport stands still for `preRoll` samples; with
// notes, they are played and then cut by the all-notes-off a host sends as it
// stops, and the rest of the pre-roll is silence, long enough for every tail
// to end (a tail still ringing at a start rings on into the song).
std::vector<float> songAfterPreRoll (const SoundCase& c, int preRoll, bool notesBefore, bool sparseReports)
{
    KavorexProcessor processor;
    FakePlayHead head;
    processor.setPlayHead (&head);
    processor.prepareToPlay (kHostRate, kBlock);
    setUpSound (processor, c);

    head.report = positionAt (false, 0);
    int done = 0;
    int block = 0;
    while (done < preRoll)
    {
        const int samples = std::min (kBlock, preRoll - done);
        juce::MidiBuffer midi;
        if (notesBefore && block < 8)
            midi = notesAt ({ { 36 + block, 0 } });
        if (notesBefore && block == 20)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        renderBlock (processor, 2, samples, midi);
        done += samples;
        ++block;
        if (sparseReports)
            head.report = juce::nullopt;
    }
    if (notesBefore)
    {
        EXPECT_TRUE (processor.engine().isAtRest()) << "a tail still rings at the start";
    }
    return playSong (processor, head, 96000, sparseReports);
}

const SoundCase kSounds[] = {
    { "hallWithColour", false, 0.0f, 80.0f },
    { "gated", false, 4.0f, 50.0f },
    { "reverse", false, 5.0f, 80.0f },
    { "factoryKit", true, 0.0f, 30.0f },
};

class TransportRestart : public ::testing::TestWithParam<SoundCase>
{};
} // namespace

TEST_P (TransportRestart, ASongGivesTheSameBitsWhateverPlayedBefore)
{
    const SoundCase& c = GetParam();
    for (bool sparse : { false, true })
    {
        const auto reference = songAfterPreRoll (c, 0, false, sparse);
        ASSERT_GT (*std::max_element (reference.begin(), reference.end()), 0.01f);
        struct PreRoll
        {
            int samples;
            bool notes;
        };
        for (const PreRoll preRoll : { PreRoll { 1, false }, PreRoll { 48000, false }, PreRoll { 4 * 48000, true } })
            EXPECT_EQ (songAfterPreRoll (c, preRoll.samples, preRoll.notes, sparse), reference)
                << preRoll.samples << " samples of pre-roll" << (preRoll.notes ? " with notes" : "")
                << (sparse ? ", positions sent only at changes" : "");
    }
}

// The render tool's processor has no play head: prepared fresh, it starts
// where a transport start puts a used one.
TEST_P (TransportRestart, AFreshInstanceWithoutTransportPlaysTheSameSong)
{
    const SoundCase& c = GetParam();
    KavorexProcessor processor;
    processor.prepareToPlay (kHostRate, kBlock);
    setUpSound (processor, c);
    std::vector<float> out;
    for (int block = 0; block < kSongBlocks; ++block)
    {
        const auto buffer = renderBlock (processor, 2, kBlock, songBlock (block));
        for (int channel = 0; channel < 2; ++channel)
            out.insert (out.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + kBlock);
    }
    EXPECT_EQ (out, songAfterPreRoll (c, 4 * 48000, true, false));
}

// A host that compensates latency hands over a song's first hits in blocks it
// reports as stopped, at a negative position, and reports the start only with
// the block at zero: those hits and every later one are seeded as in a render
// of the song, whatever the instance played before.
TEST_P (TransportRestart, HitsHandedOverBeforeTheStartAreSeededAsInARender)
{
    const SoundCase& c = GetParam();
    const int blocks[] = { 695, 73, 256, 256, 256, 256, 256, 256, 256, 256 };
    auto blockMidi = [] (size_t block) {
        switch (block)
        {
            case 0: return notesAt ({ { 36, 0 }, { 42, 300 } });
            case 3: return notesAt ({ { 38, 100 }, { 42, 101 } });
            case 7: return notesAt ({ { 46, 17 } });
            default: return juce::MidiBuffer {};
        }
    };
    auto play = [&] (KavorexProcessor& processor, FakePlayHead* head) {
        std::vector<float> out;
        juce::int64 time = -768;
        for (size_t block = 0; block < std::size (blocks); ++block)
        {
            if (head != nullptr)
                head->report = positionAt (time >= 0, time);
            const auto buffer = renderBlock (processor, 2, blocks[block], blockMidi (block));
            for (int channel = 0; channel < 2; ++channel)
                out.insert (out.end(), buffer.getReadPointer (channel),
                            buffer.getReadPointer (channel) + blocks[block]);
            time += blocks[block];
        }
        return out;
    };

    KavorexProcessor fresh;
    fresh.prepareToPlay (kHostRate, kBlock);
    setUpSound (fresh, c);
    const auto rendered = play (fresh, nullptr);

    KavorexProcessor used;
    FakePlayHead head;
    used.setPlayHead (&head);
    used.prepareToPlay (kHostRate, kBlock);
    setUpSound (used, c);
    playSong (used, head, 0, false); // seeds taken while playing
    head.report = positionAt (false, 0);
    juce::MidiBuffer stop; // what a host sends as its transport stops
    stop.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    renderBlock (used, 2, kBlock, stop);
    for (int block = 0; block < 400 && ! used.engine().isAtRest(); ++block)
        renderBlock (used, 2, kBlock);
    ASSERT_TRUE (used.engine().isAtRest());
    ASSERT_GT (used.engine().noteCounterNow(), 0u);
    EXPECT_EQ (play (used, &head), rendered);
}

// A loop that wraps is a jump back while playing: every pass is the first.
TEST_P (TransportRestart, EveryPassOfALoopIsTheSame)
{
    const SoundCase& c = GetParam();
    for (bool sparse : { false, true })
    {
        KavorexProcessor processor;
        FakePlayHead head;
        processor.setPlayHead (&head);
        processor.prepareToPlay (kHostRate, kBlock);
        setUpSound (processor, c);
        const auto passes = playSong (processor, head, 4800, sparse, 3, kLoopBlocks);
        const size_t onePass = passes.size() / 3;
        const std::vector<float> first (passes.begin(), passes.begin() + static_cast<long> (onePass));
        for (int pass = 1; pass < 3; ++pass)
            EXPECT_TRUE (std::equal (first.begin(), first.end(),
                                     passes.begin() + static_cast<long> (static_cast<size_t> (pass) * onePass)))
                << "pass " << pass << (sparse ? ", positions sent only at changes" : "");
    }
}

INSTANTIATE_TEST_SUITE_P (Sounds, TransportRestart, ::testing::ValuesIn (kSounds),
                          [] (const auto& param) { return std::string (param.param.name); });

// Played on without a jump, the hits keep their own noise: the seeds run on
// from block to block, whether the host reports the position every block or not.
TEST (TransportRestart, PlayingOnDoesNotRestartTheSeeds)
{
    for (bool sparse : { false, true })
    {
        KavorexProcessor processor;
        FakePlayHead head;
        processor.setPlayHead (&head);
        processor.prepareToPlay (kHostRate, kBlock);
        for (int block = 0; block < 20; ++block)
        {
            head.report = positionAt (true, block * kBlock);
            if (sparse && block > 0)
                head.report = juce::nullopt;
            renderBlock (processor, 2, kBlock, block % 5 == 0 ? notesAt ({ { 36, 0 } }) : juce::MidiBuffer {});
        }
        EXPECT_EQ (processor.engine().noteCounterNow(), 5u) << (sparse ? "sparse" : "every block");
    }
}

// Which reports start the transport, from a host that reports every block and
// from one that reports only what changes (none: nothing new this block).
TEST (TransportWatch, StartsAtPlayAndAtJumpsBackOnly)
{
    struct Step
    {
        std::optional<std::pair<bool, juce::int64>> report; // playing, time
        bool starts;
    };
    struct Sequence
    {
        const char* name;
        std::vector<Step> steps;
    };
    const auto at = [] (bool playing, juce::int64 time) { return std::make_optional (std::make_pair (playing, time)); };
    const Sequence sequences[] = {
        { "stopped, then playing",
          { { at (false, 0), false }, { at (false, 0), false }, { at (true, 0), true }, { at (true, 100), false } } },
        { "playing on", { { at (true, 1000), true }, { at (true, 1100), false }, { at (true, 1200), false } } },
        { "a count-in held at zero", { { at (true, 0), true }, { at (true, 0), false }, { at (true, 0), false } } },
        { "a loop wraps", { { at (true, 500), true }, { at (true, 600), false }, { at (true, 500), true } } },
        { "a jump ahead", { { at (true, 500), true }, { at (true, 9000), false }, { at (true, 9100), false } } },
        { "a stop and a start where it stopped",
          { { at (true, 0), true }, { at (false, 100), false }, { at (true, 100), true } } },
        { "reports only at changes",
          { { at (true, 0), true },
            { std::nullopt, false },
            { std::nullopt, false },
            { at (true, 300), false }, // on time: a tempo change, not a jump
            { std::nullopt, false },
            { at (true, 0), true } } },
        { "no play head at all", { { std::nullopt, false }, { std::nullopt, false } } },
    };
    for (const auto& sequence : sequences)
    {
        TransportWatch watch;
        for (size_t i = 0; i < sequence.steps.size(); ++i)
        {
            const Step& step = sequence.steps[i];
            juce::Optional<Position> report;
            if (step.report.has_value())
                report = positionAt (step.report->first, step.report->second);
            EXPECT_EQ (watch.startsWith (report, 100) != TransportWatch::Start::none, step.starts)
                << sequence.name << ", block " << i;
        }
    }
}

// The standalone has no transport: the first note after the output has rested
// starts from the same state each time, so a hit played alone sounds the same
// every time. In a plug-in the seeds run on between transport starts.
TEST (TransportRestart, TheStandaloneRestartsAtTheFirstNoteAfterRest)
{
    for (const auto wrapper : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3 })
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        KavorexProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor.prepareToPlay (kHostRate, kBlock);
        setPlainValue (processor, "revColor", 80.0f);
        setPlainValue (processor, "revDecay", 0.3f);

        std::vector<juce::AudioBuffer<float>> hits;
        for (int hit = 0; hit < 2; ++hit)
        {
            hits.push_back (renderBlock (processor, 2, kBlock, notesAt ({ { 38, 3 } })));
            for (int block = 0; block < 400 && ! processor.engine().isAtRest(); ++block)
                renderBlock (processor, 2, kBlock);
            ASSERT_TRUE (processor.engine().isAtRest());
            renderBlock (processor, 2, 1 + hit * 77); // rest for a different time
        }
        const bool same =
            std::equal (hits[0].getReadPointer (0), hits[0].getReadPointer (0) + kBlock, hits[1].getReadPointer (0));
        EXPECT_EQ (same, wrapper == juce::AudioProcessor::wrapperType_Standalone) << wrapper;
    }
}
} // namespace kavorex
