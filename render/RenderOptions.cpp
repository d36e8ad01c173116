#include "RenderOptions.h"

#include "ValueParsing.h"
#include "params/PadParams.h"
#include "params/PadSettings.h"

#include <cmath>

namespace kavorex
{
namespace
{
// Times and lengths beyond an hour are surely typing mistakes, and keeping them
// bounded keeps every sample position well inside 64 bits.
constexpr double kMaxSeconds = 3600.0;

struct SettingRange
{
    const char* id;
    EngineSetting setting;
    int min, max;
};

constexpr SettingRange kSettings[] = {
    { "engineMode", EngineSetting::EngineMode, 0, 2 },
    { "polyphony", EngineSetting::Polyphony, 1, 16 },
    { "bendRange", EngineSetting::BendRange, 1, 24 },
};

const SettingRange& settingRange (EngineSetting setting)
{
    for (const auto& row : kSettings)
        if (row.setting == setting)
            return row;
    return kSettings[0];
}

juce::String targetName (const AssignmentTarget& target)
{
    return target.paramIndex >= 0 ? juce::String (hostParamSpec (target.paramIndex).id)
                                  : juce::String (settingRange (target.setting).id);
}

// Walks the argument list; every reader sets `error` on the first problem.
class Parser
{
public:
    explicit Parser (const juce::StringArray& a) : args (a) {}

    ParseResult run()
    {
        while (error.isEmpty() && position < args.size())
            readOption (args[position++]);
        if (error.isEmpty())
            checkCombinations();
        return { options, error };
    }

private:
    const juce::StringArray& args;
    int position = 0;
    RenderOptions options;
    juce::String error;

    void fail (const juce::String& message)
    {
        if (error.isEmpty())
            error = message;
    }

    // The value after an option, or an error naming the option.
    juce::String value (const juce::String& option)
    {
        if (position >= args.size())
        {
            fail (option + " needs a value");
            return {};
        }
        return args[position++];
    }

    std::optional<double> time (const juce::String& text, const juce::String& option)
    {
        const auto t = parseTime (text);
        if (! t || *t > kMaxSeconds)
        {
            fail ("malformed time \"" + text + "\" in " + option + " (seconds, 0 to 3600)");
            return std::nullopt;
        }
        return t;
    }

    std::optional<int> wholeInRange (const juce::String& text, const juce::String& what, long long min, long long max)
    {
        const auto n = parseWholeNumber (text);
        if (! n || *n < min || *n > max)
        {
            fail ("malformed " + what + " \"" + text + "\" (a whole number from " + juce::String (min) + " to "
                  + juce::String (max) + ")");
            return std::nullopt;
        }
        return static_cast<int> (*n);
    }

    // "ID=VALUE" with the value checked against the parameter's or setting's range.
    std::optional<Assignment> assignment (const juce::String& text, const juce::String& option)
    {
        const int equals = text.indexOfChar ('=');
        if (equals <= 0)
        {
            fail ("malformed " + option + " \"" + text + "\" (expected ID=VALUE)");
            return std::nullopt;
        }
        const auto id = text.substring (0, equals);
        const auto valueText = text.substring (equals + 1);
        const auto target = findAssignmentTarget (id);
        if (! target)
        {
            fail ("unknown parameter id \"" + id + "\" in " + option);
            return std::nullopt;
        }

        const auto number = parseNumber (valueText);
        double min = 0.0, max = 0.0;
        bool whole = true;
        if (target->paramIndex >= 0)
        {
            const auto& spec = hostParamSpec (target->paramIndex);
            min = spec.min;
            max = spec.max;
            whole = spec.kind != ParamKind::Float;
        }
        else
        {
            min = settingRange (target->setting).min;
            max = settingRange (target->setting).max;
        }
        if (! number || *number < min || *number > max || (whole && std::floor (*number) != *number))
        {
            fail ("malformed value \"" + valueText + "\" for " + targetName (*target) + " ("
                  + (whole ? "a whole number " : "") + "from " + juce::String (min) + " to " + juce::String (max)
                  + ")");
            return std::nullopt;
        }
        return Assignment { *target, static_cast<float> (*number) };
    }

    // Splits "A:B:C" into exactly `minParts`..`maxParts` fields.
    juce::StringArray fields (const juce::String& text, const juce::String& option, int minParts, int maxParts,
                              const char* form)
    {
        auto parts = juce::StringArray::fromTokens (text, ":", "");
        if (parts.size() < minParts || parts.size() > maxParts)
        {
            fail ("malformed " + option + " \"" + text + "\" (expected " + form + ")");
            return {};
        }
        return parts;
    }

    void readNote (const juce::String& text)
    {
        const auto parts = fields (text, "--note", 3, 4, "TIME:NOTE:VEL[:DUR]");
        if (parts.isEmpty())
            return;
        const auto at = time (parts[0], "--note");
        const auto note = wholeInRange (parts[1], "note", 0, 127);
        const auto velocity = wholeInRange (parts[2], "velocity", 0, 127);
        if (! at || ! note || ! velocity)
            return;
        // A velocity of 0 is kept as a note-on: the instrument reads it as a note-off.
        options.events.push_back ({ *at, juce::MidiMessage::noteOn (1, *note, static_cast<juce::uint8> (*velocity)) });
        if (parts.size() == 4)
            if (const auto duration = time (parts[3], "--note duration"))
                options.events.push_back ({ *at + *duration, juce::MidiMessage::noteOff (1, *note) });
    }

    void readOff (const juce::String& text)
    {
        const auto parts = fields (text, "--off", 2, 2, "TIME:NOTE");
        if (parts.isEmpty())
            return;
        const auto at = time (parts[0], "--off");
        const auto note = wholeInRange (parts[1], "note", 0, 127);
        if (at && note)
            options.events.push_back ({ *at, juce::MidiMessage::noteOff (1, *note) });
    }

    void readPitch (const juce::String& text)
    {
        const auto parts = fields (text, "--pitch", 2, 2, "TIME:VALUE");
        if (parts.isEmpty())
            return;
        const auto at = time (parts[0], "--pitch");
        const auto wheel = wholeInRange (parts[1], "pitch-wheel value", 0, 16383);
        if (at && wheel)
            options.events.push_back ({ *at, juce::MidiMessage::pitchWheel (1, *wheel) });
    }

    void readController (const juce::String& text)
    {
        const auto parts = fields (text, "--cc", 3, 3, "TIME:CC:VALUE");
        if (parts.isEmpty())
            return;
        const auto at = time (parts[0], "--cc");
        const auto controller = wholeInRange (parts[1], "controller number", 0, 127);
        const auto amount = wholeInRange (parts[2], "controller value", 0, 127);
        if (at && controller && amount)
            options.events.push_back ({ *at, juce::MidiMessage::controllerEvent (1, *controller, *amount) });
    }

    // "N=VALUE" for pad N (1..16).
    void readPad (const juce::String& option, PadAssignment::Field field)
    {
        const auto text = value (option);
        const int equals = text.indexOfChar ('=');
        if (error.isNotEmpty())
            return;
        if (equals <= 0)
        {
            fail ("malformed " + option + " \"" + text + "\" (expected PAD=VALUE, pad 1 to 16)");
            return;
        }
        const auto pad = wholeInRange (text.substring (0, equals), "pad", 1, kNumPads);
        const auto valueText = text.substring (equals + 1);
        PadAssignment change;
        change.field = field;
        switch (field)
        {
            case PadAssignment::Field::Sound:
                change.sound = valueText;
                if (valueText.isEmpty())
                    fail (option + " needs a preset name after the pad");
                break;
            case PadAssignment::Field::Note:
                change.number = wholeInRange (valueText, "note", 0, 127).value_or (0);
                break;
            case PadAssignment::Field::Output:
                // Outputs are numbered as a host shows them: 1 is Main, 2..16 are Out 2 .. Out 16.
                change.number = wholeInRange (valueText, "output", 1, kNumOutputs).value_or (1) - 1;
                break;
            case PadAssignment::Field::Tune:
                change.number = wholeInRange (valueText, "tune", -kMaxPadTune, kMaxPadTune).value_or (0);
                break;
            case PadAssignment::Field::Choke:
                change.number = wholeInRange (valueText, "choke group", 0, kNumChokeGroups).value_or (0);
                break;
        }
        if (pad)
        {
            change.pad = *pad - 1;
            options.padChanges.push_back (change);
        }
    }

    void readAutomation (const juce::String& text)
    {
        const int colon = text.indexOfChar (':');
        if (colon <= 0)
        {
            fail ("malformed --automate \"" + text + "\" (expected TIME:ID=VALUE)");
            return;
        }
        const auto at = time (text.substring (0, colon), "--automate");
        const auto change = assignment (text.substring (colon + 1), "--automate");
        if (at && change)
            options.automation.push_back ({ *at, *change });
    }

    void readOption (const juce::String& option)
    {
        if (option == "-o")
            options.output = value (option);
        else if (option == "--rate")
        {
            if (const auto rate = wholeInRange (value (option), "sample rate", 8000, 384000))
                options.rate = *rate;
        }
        else if (option == "--block")
        {
            if (const auto block = wholeInRange (value (option), "block size", 1, 65536))
                options.block = *block;
        }
        else if (option == "--bank")
            options.bank = value (option);
        else if (option == "--preset")
            options.preset = value (option);
        else if (option == "--category")
        {
            options.category = value (option);
            if (error.isEmpty()
                && ! juce::StringArray { "Kick", "Tom", "Snare", "Hat", "Clap", "FX", "Synth" }.contains (
                    options.category))
                fail ("unknown category \"" + options.category + "\" (Kick, Tom, Snare, Hat, Clap, FX or Synth)");
        }
        else if (option == "--init")
            options.init = true;
        else if (option == "--set")
        {
            if (const auto change = assignment (value (option), option))
                options.sets.push_back (*change);
        }
        else if (option == "--engine-mode")
            options.engineMode = wholeInRange (value (option), "engine mode", 0, 2);
        else if (option == "--voices")
            options.voices = wholeInRange (value (option), "voice count", 1, 16);
        else if (option == "--bend-range")
            options.bendRange = wholeInRange (value (option), "bend range", 1, 24);
        else if (option == "--note")
            readNote (value (option));
        else if (option == "--off")
            readOff (value (option));
        else if (option == "--pitch")
            readPitch (value (option));
        else if (option == "--cc")
            readController (value (option));
        else if (option == "--automate")
            readAutomation (value (option));
        else if (option == "--midi")
            options.midiFiles.add (value (option));
        else if (option == "--length")
        {
            const auto text = value (option);
            const auto seconds = parseNumber (text);
            if (error.isEmpty() && (! seconds || *seconds <= 0.0 || *seconds > kMaxSeconds))
                fail ("malformed length \"" + text + "\" (seconds, more than 0 and at most 3600)");
            else
                options.length = seconds;
        }
        else if (option == "--bits")
        {
            const auto text = value (option);
            if (error.isEmpty() && text != "16" && text != "24" && text != "32")
                fail ("malformed --bits \"" + text + "\" (16, 24 or 32)");
            else
                options.bits = text.getIntValue();
        }
        else if (option == "--compensate")
            options.onTheGrid = true;
        else if (option == "--print-params")
            options.printParams = true;
        else if (option == "--list-presets")
            options.listPresets = true;
        else if (option == "--export-all")
            options.exportDir = value (option);
        else if (option == "--kit")
            options.kit = value (option);
        else if (option == "--pad-sound")
            readPad (option, PadAssignment::Field::Sound);
        else if (option == "--pad-note")
            readPad (option, PadAssignment::Field::Note);
        else if (option == "--pad-output")
            readPad (option, PadAssignment::Field::Output);
        else if (option == "--pad-choke")
            readPad (option, PadAssignment::Field::Choke);
        else if (option == "--pad-tune")
            readPad (option, PadAssignment::Field::Tune);
        else if (option == "--stems")
            options.stemsDir = value (option);
        else if (option == "--export-kit")
            options.exportKitDir = value (option);
        else if (option == "--export-h2drumkit")
            options.exportH2DrumkitDir = value (option);
        else if (option == "--help" || option == "-h")
            options.help = true;
        else
            fail ("unknown option \"" + option + "\"");
    }

    void checkCombinations()
    {
        if (options.output.isEmpty() && args.contains ("-o"))
            fail ("-o needs a file name");
        else if (options.init && options.preset.isNotEmpty())
            fail ("--init and --preset exclude each other");
        else if (options.exportDir.isNotEmpty())
        {
            if (options.output.isNotEmpty())
                fail ("--export-all writes its own files; leave out -o");
            else if (options.init || options.preset.isNotEmpty())
                fail ("--export-all renders every preset; leave out --init and --preset");
            else if (! options.events.empty() || ! options.midiFiles.isEmpty())
                fail ("--export-all plays its own note (60, velocity 100); leave out --note, --off, --pitch, --cc and "
                      "--midi");
        }
        else if (options.exportKitDir.isNotEmpty() && options.exportH2DrumkitDir.isNotEmpty())
            fail ("--export-kit and --export-h2drumkit exclude each other; export one at a time");
        else if (options.exportKitDir.isNotEmpty() || options.exportH2DrumkitDir.isNotEmpty())
        {
            const juce::String option = options.exportKitDir.isNotEmpty() ? "--export-kit" : "--export-h2drumkit";
            if (options.output.isNotEmpty() || options.stemsDir.isNotEmpty())
                fail (option + " writes its own files; leave out -o and --stems");
            else if (! options.events.empty() || ! options.midiFiles.isEmpty())
                fail (option + " plays each pad's own note; leave out --note, --off, --pitch, --cc and --midi");
        }
        else if (options.stemsDir.isNotEmpty() && options.output.isNotEmpty())
            fail ("--stems writes the main mix beside the stems; leave out -o");
        else if (options.stemsDir.isNotEmpty() && ! options.usesKit())
            fail ("--stems renders a kit's pads: give --kit or --pad-sound");
        else if (options.output.isEmpty() && options.stemsDir.isEmpty() && ! options.printParams
                 && ! options.listPresets && ! options.help)
            fail ("no output file: give -o OUT.wav (or --stems DIR, --export-all DIR, --export-kit DIR, "
                  "--export-h2drumkit DIR, --print-params, --list-presets)");
    }
};
} // namespace

std::optional<AssignmentTarget> findAssignmentTarget (const juce::String& id)
{
    const int index = findHostParamIndex (id.toRawUTF8());
    if (index >= 0)
        return AssignmentTarget { index, EngineSetting::None };
    for (const auto& row : kSettings)
        if (id == row.id)
            return AssignmentTarget { -1, row.setting };
    return std::nullopt;
}

ParseResult parseCommandLine (const juce::StringArray& args)
{
    return Parser (args).run();
}

juce::String usageText()
{
    return "usage: kavorex-render [options] -o OUT.wav\n"
           "  --rate HZ                    host sample rate (default 48000)\n"
           "  --block N                    host block size (default 512)\n"
           "  --bank NAME|FILE.kvbank      select a bank by name, or read a bank file without importing it\n"
           "  --preset NAME                select a preset of the current bank by name\n"
           "  --init                       start from every parameter's default\n"
           "  --set ID=VALUE               set a parameter (plain value) after the preset; repeatable\n"
           "  --engine-mode N  --voices N  --bend-range N\n"
           "  --note TIME:NOTE:VEL[:DUR]   note-on at TIME seconds, note-off DUR seconds later\n"
           "  --off TIME:NOTE              note-off\n"
           "  --automate TIME:ID=VALUE     change a parameter or engine setting during the render\n"
           "  --pitch TIME:VALUE           pitch wheel 0..16383\n"
           "  --cc TIME:CC:VALUE           controller\n"
           "  --midi FILE.mid              notes, pitch wheel and controllers of a MIDI file\n"
           "  --length SECONDS             total length (default: until silent, at most 30 s)\n"
           "  --bits 16|24|32              WAV format (32 = float, default)\n"
           "  --compensate                 drop the latency the instrument reports (the limiter's look-ahead)\n"
           "                               from the start, as a host does: a hit at t sounds at t\n"
           "  --print-params               print \"ID VALUE\" for every parameter\n"
           "  --list-presets               print index, category and name of the current bank's presets\n"
           "  --category NAME              limit --list-presets and --export-all to one category\n"
           "  --export-all DIR             render every preset to DIR/<category>/<name>.wav\n"
           "kits (pads 1..16; --set also takes the pads' ids, such as p7_tonePitch):\n"
           "  --kit NAME|FILE.kvkit        play a factory kit by name, or a kit file\n"
           "  --pad-sound PAD=PRESET       put a preset of the current bank on a pad\n"
           "  --pad-note PAD=NOTE  --pad-output PAD=1..16 (1 = Main)  --pad-choke PAD=0..8 (0 = none)\n"
           "  --pad-tune PAD=-24..24       semitones (a pad's reverb send: --set p<N>_send=0..100)\n"
           "  --stems DIR                  write DIR/Main.wav and, for every pad that sounded, its hit alone\n"
           "                               and dry as DIR/<pad> <name>.wav\n"
           "  --export-kit DIR             each pad's hit at five velocities and DIR/<kit>.sfz mapping them\n"
           "  --export-h2drumkit DIR       the same hits, 6 dB lower, as a Hydrogen drumkit: DIR/<kit>/drumkit.xml\n"
           "                               with its WAVs, and DIR/<kit>.h2drumkit to import; the pads in note\n"
           "                               order from note 36, empty instruments in the gaps\n"
           "  (--stems and the exports render every pad: mute and solo are for auditioning and are ignored)\n";
}
} // namespace kavorex
