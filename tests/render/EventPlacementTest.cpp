// Where events land on the host's timeline: round (time x rate), equal samples
// in command-line order, command-line events before MIDI-file events, MIDI
// files on their tempo map; and how they fill each host block's buffer.

#include "BlockMidi.h"
#include "RenderOptions.h"
#include "RenderScript.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

namespace kavorex
{
namespace
{
RenderScript scriptFor (const juce::StringArray& args, int rate)
{
    const auto parsed = parseCommandLine (args);
    EXPECT_TRUE (parsed.error.isEmpty()) << parsed.error;
    std::vector<TimedMidi> events;
    juce::String error;
    EXPECT_TRUE (collectEvents (parsed.options, events, error)) << error;
    return makeRenderScript (events, parsed.options.automation, rate);
}

// Describes an event as "sample:kind:data" for compact comparisons.
std::string describe (const HostEvent& event)
{
    const auto& m = event.message;
    juce::String kind = m.isNoteOn (true) ? "on" : m.isNoteOff (false) ? "off" : m.isPitchWheel() ? "pitch" : "cc";
    const int data = m.isPitchWheel()   ? m.getPitchWheelValue()
                     : m.isController() ? m.getControllerNumber()
                                        : m.getNoteNumber();
    const int extra = m.isController() ? m.getControllerValue() : m.isNoteOnOrOff() ? m.getVelocity() : 0;
    return (juce::String (event.sample) + ":" + kind + ":" + juce::String (data) + ":" + juce::String (extra))
        .toStdString();
}

std::vector<std::string> describeAll (const RenderScript& script)
{
    std::vector<std::string> result;
    for (const auto& event : script.events)
        result.push_back (describe (event));
    return result;
}
} // namespace

TEST (EventPlacement, TimesRoundToTheNearestHostSample)
{
    const auto script = scriptFor ({ "--note", "0.00001:60:100", "--note", "0.0000105:61:100", "--off", "1:60",
                                     "--note", "0.5:62:90:0.25", "-o", "x.wav" },
                                   48000);
    EXPECT_EQ (describeAll (script), (std::vector<std::string> { "0:on:60:100", "1:on:61:100", "24000:on:62:90",
                                                                 "36000:off:62:0", "48000:off:60:0" }));
    EXPECT_EQ (script.lastSample, 48000);
    EXPECT_EQ (hostSampleAt (1.0 / 3.0, 44100), 14700);
}

TEST (EventPlacement, EqualSamplesKeepCommandLineOrder)
{
    const auto script = scriptFor ({ "--cc", "0.1:1:5", "--note", "0.1:60:0", "--pitch", "0.1:0", "--note",
                                     "0:60:100:0.1", "--off", "0.1:61", "-o", "x.wav" },
                                   48000);
    EXPECT_EQ (describeAll (script), (std::vector<std::string> { "0:on:60:100", "4800:cc:1:5", "4800:on:60:0",
                                                                 "4800:pitch:0:0", "4800:off:60:0", "4800:off:61:0" }));
}

TEST (EventPlacement, AutomationIsOrderedAndCounts)
{
    const auto script = scriptFor ({ "--automate", "2:drive=10", "--automate", "1:polyphony=3", "--automate",
                                     "1:drive=20", "--note", "0:60:100", "-o", "x.wav" },
                                   48000);
    ASSERT_EQ (script.automation.size(), 3u);
    EXPECT_EQ (script.automation[0].sample, 48000);
    EXPECT_EQ (script.automation[0].assignment.target.setting, EngineSetting::Polyphony);
    EXPECT_EQ (script.automation[1].assignment.target.paramIndex, kDrive);
    EXPECT_EQ (script.automation[1].assignment.value, 20.0f);
    EXPECT_EQ (script.automation[2].sample, 96000);
    EXPECT_EQ (script.lastSample, 96000);
}

TEST (EventPlacement, MidiFileFollowsItsTempoMapAfterCommandLineEvents)
{
    ScratchFolder scratch;
    // 480 ticks per quarter; 120 bpm, then 240 bpm from tick 960 (1.0 s).
    juce::MidiMessageSequence tempo, notes;
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (250000), 960);
    notes.addEvent (juce::MidiMessage::noteOn (10, 36, (juce::uint8) 100), 480); // 0.5 s
    notes.addEvent (juce::MidiMessage::programChange (10, 5), 500);              // not played
    notes.addEvent (juce::MidiMessage::noteOff (10, 36), 960);                   // 1.0 s
    notes.addEvent (juce::MidiMessage::pitchWheel (10, 9000), 1200);             // 1.125 s
    notes.addEvent (juce::MidiMessage::controllerEvent (10, 123, 0), 1440);      // 1.25 s
    notes.addEvent (juce::MidiMessage::noteOn (10, 38, (juce::uint8) 0), 1440);  // 1.25 s
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (tempo);
    file.addTrack (notes);
    {
        juce::FileOutputStream stream (scratch.file ("groove.mid"));
        ASSERT_TRUE (file.writeTo (stream));
    }

    const auto script =
        scriptFor ({ "--midi", scratch.path ("groove.mid"), "--note", "0.5:40:90", "-o", "x.wav" }, 48000);
    EXPECT_EQ (describeAll (script),
               (std::vector<std::string> { "24000:on:40:90", "24000:on:36:100", "48000:off:36:0", "54000:pitch:9000:0",
                                           "60000:cc:123:0", "60000:on:38:0" }));
    EXPECT_EQ (script.events[1].message.getChannel(), 10);
}

namespace
{
// Each block's buffer as the renderer fills it, and as addEvent makes it from
// the same events one by one (the library's own order for equal samples).
void expectBlocksAsAddEventMakesThem (const std::vector<HostEvent>& events, int blockSize)
{
    size_t next = 0, referenceNext = 0;
    juce::MidiBuffer midi;
    for (juce::int64 start = 0; referenceNext < events.size(); start += blockSize)
    {
        juce::MidiBuffer reference;
        for (; referenceNext < events.size() && events[referenceNext].sample < start + blockSize; ++referenceNext)
            reference.addEvent (events[referenceNext].message, static_cast<int> (events[referenceNext].sample - start));
        fillBlockMidi (events, next, start, blockSize, midi);
        EXPECT_EQ (next, referenceNext) << "block at " << start;
        EXPECT_EQ (std::vector<juce::uint8> (midi.data.begin(), midi.data.end()),
                   std::vector<juce::uint8> (reference.data.begin(), reference.data.end()))
            << "block at " << start;
    }
}
} // namespace

TEST (EventPlacement, BlocksHoldTheirEventsInTheOrderAddEventGivesThem)
{
    ScratchFolder scratch;
    // Ties between the command line and the file at 0.1 s (sample 4800, the
    // start of a block of 100) and at 1 s, two file events at one tick, and two
    // command-line events at 0.1005 s.
    juce::MidiMessageSequence notes;
    notes.addEvent (juce::MidiMessage::noteOn (10, 36, (juce::uint8) 100), 96); // 0.1 s
    notes.addEvent (juce::MidiMessage::controllerEvent (10, 7, 64), 96);        // 0.1 s
    notes.addEvent (juce::MidiMessage::noteOff (10, 36), 960);                  // 1.0 s
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    file.addTrack (notes);
    {
        juce::FileOutputStream stream (scratch.file ("ties.mid"));
        ASSERT_TRUE (file.writeTo (stream));
    }
    const auto script = scriptFor ({ "--midi", scratch.path ("ties.mid"), "--note", "0.1:60:90", "--cc", "0.1:1:5",
                                     "--pitch", "0.1005:9000", "--note", "0.1005:38:80:0.8995", "-o", "x.wav" },
                                   48000);
    EXPECT_EQ (describeAll (script),
               (std::vector<std::string> { "4800:on:60:90", "4800:cc:1:5", "4800:on:36:100", "4800:cc:7:64",
                                           "4824:pitch:9000:0", "4824:on:38:80", "48000:off:38:0", "48000:off:36:0" }));
    for (const int blockSize : { 1, 24, 100, 4096 })
    {
        SCOPED_TRACE (blockSize);
        expectBlocksAsAddEventMakesThem (script.events, blockSize);
    }

    // Events the script never holds still land where addEvent puts them: one
    // before the last (out of time order) and a system message.
    const std::vector<HostEvent> unusual {
        { 10, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
        { 5, juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100) },
        { 10, juce::MidiMessage::createSysExMessage ("\x01\x02", 2) },
        { 10, juce::MidiMessage::noteOff (1, 60) },
        { 12, juce::MidiMessage::midiClock() },
    };
    expectBlocksAsAddEventMakesThem (unusual, 64);
}
} // namespace kavorex
