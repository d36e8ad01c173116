#pragma once

#include "ParameterMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace kavorex
{
// What a pad cell shows besides its switches.
struct PadFace
{
    juce::String name;
    int note = 36;
    int channel = 0;          // 0: any
    int output = 0;           // 0: Main, 1..15: Out 2 .. Out 16
    bool outputOff = false;   // routed to an output the host has not switched on, so it plays on Main
    bool outputWaits = false; // routed to an output that waits for "Separate outputs", so it plays on Main
    bool selected = false;
    bool learning = false; // waiting for a note to take as its own
    bool lit = false;      // the activity light

    bool operator== (const PadFace& other) const
    {
        return name == other.name && note == other.note && channel == other.channel && output == other.output
               && outputOff == other.outputOff && outputWaits == other.outputWaits && selected == other.selected
               && learning == other.learning && lit == other.lit;
    }
    bool operator!= (const PadFace& other) const { return ! (*this == other); }
};

// One pad of the kit strip: its activity light, name and note, the output it
// plays on when that is not Main, and its mute and solo switches (bound to
// the pad's host parameters). Pressing it reports where, so that the strip can
// play it louder nearer the centre; a right-click asks for the pad's menu.
class PadCell : public juce::Component, public juce::SettableTooltipClient
{
public:
    PadCell (juce::AudioProcessorValueTreeState& state, int pad);
    ~PadCell() override;

    const int pad;

    // Repaints only when the face changes.
    void setFace (const PadFace& face);
    const PadFace& face() const noexcept { return shown; }

    std::function<void (int pad, float velocity)> onPress;
    std::function<void (int pad)> onRelease, onMenu, onDragOut;

    // Where the parts lie, for layout and tests.
    juce::Rectangle<int> lightArea() const;
    juce::Rectangle<int> nameArea() const;
    juce::Rectangle<int> noteArea() const;

    // The texts as the cell lays them out. The name shrinks to a floor before
    // it is cut; the output is always whole, in a shorter form where the note
    // leaves no room for the long one (the tooltip gives it in full).
    struct PlacedText
    {
        juce::String text;
        juce::Rectangle<int> area;
        float height = 0.0f;
        bool cut = false;
    };
    struct TextLayout
    {
        PlacedText name, note, output; // output: empty text on Main
    };
    TextLayout textLayout() const;
    static constexpr float kNameHeight = 11.0f, kNoteHeight = 10.0f, kFloorHeight = 8.5f;
    // "OUT 3", or for an output the host has not switched on "OUT 3 > MAIN";
    // then the shorter forms, down to "3>M".
    static juce::StringArray outputTexts (int output, bool off);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // A small lit switch in the skin's colours.
    class Switch : public WithParameterMenu<juce::Button>
    {
    public:
        Switch (const juce::String& letter, juce::uint32 litColour);
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        juce::uint32 lit;
    };

    Switch muteSwitch { "M", 0xffff5f5f }, soloSwitch { "S", 0xffffd45c };

private:
    PadFace shown;
    bool pressed = false;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> muteAttachment, soloAttachment;

    bool twoLines() const noexcept { return getHeight() >= 30; }
    bool lightBesideNote() const;
    int switchColumn() const noexcept;
    void release();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadCell)
};
} // namespace kavorex
