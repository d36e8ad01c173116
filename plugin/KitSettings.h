#pragma once

#include "../presets/KitFile.h"
#include "../synth/Kit.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace kavorex
{
// The kit's settings that are not host parameters: whether the kit is on, and
// each pad's note, channel, output and choke group, written by the editor, the
// tools and a restored state and taken by the audio thread at its next block;
// and, for the message thread only, the pads' names and the selected pad.
// (Mute and solo are host parameters, so a host can automate them.)
//
// "Separate outputs" says whether the pads play on their outputs at all; the
// processor uses it only where the host cannot tell which outputs it takes
// (LV2, where every output is a port the host may leave unconnected), so
// there it starts off and every pad plays on Main until the user says the
// outputs are connected.
class KitSettings
{
public:
    KitSettings() { reset(); }

    // Kit off and unnamed, every pad on the drum map under its default name, pad 1 selected,
    // separate outputs as this format starts them.
    void reset();
    // True when nothing differs from reset(): such a kit needs no place in a state.
    bool isDefault() const;

    // ---- Any thread ----
    void setKitMode (bool on) noexcept;
    bool kitMode() const noexcept { return kitOn.load(); }
    // The note, channel, output and choke group of the settings, held to their ranges.
    void setPad (int pad, const PadSettings& settings) noexcept;
    // The pad's note, channel, output and choke group (mute and solo off).
    PadSettings pad (int pad) const noexcept;
    void setSeparateOutputs (bool on) noexcept;
    bool separateOutputs() const noexcept { return separate.load(); }
    // What a kit that does not say starts with (a state or kit file from before
    // the setting); set once by the processor for its format, before any use.
    void setSeparateOutputsByDefault (bool on) noexcept;
    bool separateOutputsByDefault() const noexcept { return separateByDefault; }

    // ---- Audio thread: true once after any change above ----
    bool takeChanges() noexcept { return changed.exchange (false, std::memory_order_acquire); }

    // ---- A learnt note: set by the audio thread, taken by the message thread ----
    // The pad takes the note, and the change waits to become an undo step.
    void learnNote (int pad, int note) noexcept;
    struct LearntNote
    {
        int pad = -1, before = 0, after = 0;
    };
    // The note learnt since the last call, if any (pad -1 for none).
    LearntNote takeLearntNote() noexcept;

    // ---- Message thread ----
    const juce::String& padName (int pad) const { return names[clampPad (pad)]; }
    // Cleaned and cut to 32 characters (cleanPadName); an empty name becomes "Pad N".
    void setPadName (int pad, const juce::String& newName);
    // The name of the kit last loaded or saved (empty for none).
    const juce::String& kitName() const { return name; }
    void setKitName (const juce::String& newName) { name = cleanKitName (newName); }
    int selectedPad() const noexcept { return selected; }
    void selectPad (int pad) noexcept { selected = clampPad (pad); }
    // The preset the pad's sound came from (empty when it is not known).
    const PadSource& padSource (int pad) const { return sources[clampPad (pad)]; }
    void setPadSource (int pad, const PadSource& source) { sources[clampPad (pad)] = cleanPadSource (source); }

private:
    struct Routing
    {
        std::atomic<int> note { 36 }, channel { 0 }, output { 0 }, chokeGroup { 0 };
    };

    std::atomic<bool> kitOn { false };
    std::atomic<bool> separate { true };
    bool separateByDefault = true;
    Routing routing[kNumPads];
    std::atomic<bool> changed { true };
    std::atomic<int> learnt { -1 }; // pad, note before and after, packed; -1 for none
    juce::String names[kNumPads];
    PadSource sources[kNumPads];
    juce::String name;
    int selected = 0;

    static int clampPad (int pad) noexcept { return juce::jlimit (0, kNumPads - 1, pad); }
};
} // namespace kavorex
