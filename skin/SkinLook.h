#pragma once

#include "SkinPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kavorex
{
// The part of a skin's look-and-feel that the program's own components read:
// its palette and its fonts. Both skins derive from juce::LookAndFeel_V4 and
// from this, so a component reaches them through its look-and-feel.
class SkinLook
{
public:
    virtual ~SkinLook() = default;

    // Lives as long as the look-and-feel.
    virtual const SkinPalette& palette() const = 0;

    // weight: 0 regular, 1 medium, anything else bold.
    virtual juce::Font skinFont (float height, int weight) const = 0;

protected:
    explicit SkinLook (const SkinPalette& p) : skinPalette (p) {}

    SkinPalette skinPalette;
};

// The skin palette of the component's look-and-feel; a transparent palette
// (every field 0) when no skin is installed.
const SkinPalette& skinPaletteFor (const juce::Component& component);

// The skin's font; without a skin, the default font of that height, bold for
// any weight above 0.
juce::Font skinFontFor (const juce::Component& component, float height, int weight);
} // namespace kavorex
