#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

namespace kavorex
{
// What a value assignment changes: one of the host parameters (the 98 of the
// sound and master section, and the kit's further pads), or one of the three
// engine settings that are not host parameters.
enum class EngineSetting
{
    None,
    EngineMode,
    Polyphony,
    BendRange
};

struct AssignmentTarget
{
    int paramIndex = -1;                         // 0..909 when a host parameter
    EngineSetting setting = EngineSetting::None; // otherwise the engine setting
};

struct Assignment
{
    AssignmentTarget target;
    float value = 0.0f; // plain value (a whole number for settings and stepped parameters)
};

// A parameter or setting change during the render.
struct TimedAssignment
{
    double time = 0.0; // seconds
    Assignment assignment;
};

// A MIDI message at a time in seconds, before it is placed on the host's timeline.
struct TimedMidi
{
    double time = 0.0;
    juce::MidiMessage message;
};

// A pad field the command line sets: --pad-sound, --pad-note, --pad-output, --pad-choke, --pad-tune.
struct PadAssignment
{
    enum class Field
    {
        Sound,
        Note,
        Output,
        Choke,
        Tune
    };
    Field field = Field::Sound;
    int pad = 0;        // 0..15 (pad 1..16 on the command line)
    int number = 0;     // the note, output (0 = Main), choke group or tune (semitones)
    juce::String sound; // a preset name of the current bank
};

// Everything the command line asks for, checked for form and range but not yet
// resolved against banks, presets or files.
struct RenderOptions
{
    int rate = 48000;
    int block = 512;
    juce::String bank;     // a bank name, or a path ending in ".kvbank"
    juce::String preset;   // a preset name in the current bank; empty = keep the start selection
    juce::String category; // limits --list-presets and --export-all; empty = all
    bool init = false;
    std::vector<Assignment> sets; // in command-line order
    std::optional<int> engineMode, voices, bendRange;
    std::vector<TimedMidi> events; // --note, --off, --pitch, --cc in command-line order
    std::vector<TimedAssignment> automation;
    juce::StringArray midiFiles;
    std::optional<double> length; // seconds; empty = until the output falls silent
    int bits = 32;
    bool onTheGrid = false; // --compensate: drop the reported latency from the start
    bool printParams = false;
    bool listPresets = false;
    bool help = false;
    juce::String exportDir;
    juce::String kit;                      // a factory kit's name, or a path ending in ".kvkit"
    std::vector<PadAssignment> padChanges; // in command-line order; they turn the kit on
    juce::String stemsDir;
    juce::String exportKitDir;
    juce::String exportH2DrumkitDir;
    juce::String output;

    bool usesKit() const
    {
        return kit.isNotEmpty() || ! padChanges.empty() || exportKitDir.isNotEmpty() || exportH2DrumkitDir.isNotEmpty();
    }
};

struct ParseResult
{
    RenderOptions options;
    juce::String error; // empty on success
};

// Reads the arguments after the program name.
ParseResult parseCommandLine (const juce::StringArray& args);

// The id of a host parameter or engine setting ("toneWave", "engineMode", ...).
std::optional<AssignmentTarget> findAssignmentTarget (const juce::String& id);

// The usage text printed by --help.
juce::String usageText();
} // namespace kavorex
