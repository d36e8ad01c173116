#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace kavorex
{
// Drawing steps both skins share.
namespace SkinDrawing
{
struct ColourSetting
{
    int id;
    std::uint32_t argb;
};

// Sets every colour of a skin's table on its look-and-feel.
template <size_t n>
void applyColours (juce::LookAndFeel& look, const ColourSetting (&table)[n])
{
    for (const auto& setting : table)
        look.setColour (setting.id, juce::Colour (setting.argb));
}

// An ARGB colour with its alpha replaced by round(255 alpha).
std::uint32_t withAlpha (std::uint32_t argb, float alpha);

// The button's bounds moved by half a pixel, so that 1-wide outlines land on whole pixels.
juce::Rectangle<float> buttonFrame (const juce::Component& button);

// Where a knob's value arc starts: the start angle, or the angle of the value 0
// for a range from below 0 to above 0, so bipolar knobs grow their arc from zero.
float valueArcOrigin (juce::Slider& slider, float startAngle, float endAngle);

// A centred arc stroked with curved joints and rounded ends. Nothing is drawn
// for an empty arc: a rounded end would otherwise leave a dot where no value arc belongs.
void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float fromAngle, float toAngle,
                float width);

// The Retro skin's type: the default sans-serif with a little extra kerning.
juce::Font retroFont (float height, bool bold);

// A switch caption under its lamp or track, centred at the top of the area.
void drawSwitchCaption (juce::Graphics& g, const juce::Button& button, juce::Rectangle<int> area,
                        const juce::Font& font, juce::Colour colour);
} // namespace SkinDrawing
} // namespace kavorex
