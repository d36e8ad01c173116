#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

// What a value assignment changes: one of the 98 host parameters, or one of the
// three engine settings that are not host parameters.
enum class EngineSetting
{
    None,
    EngineMode,
    Polyphony,
    BendRange
};

struct AssignmentTarget
{
    int paramIndex = -1;                         // 0..97 when a host parameter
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
    bool printParams = false;
    bool listPresets = false;
    bool help = false;
    juce::String exportDir;
    juce::String output;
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
