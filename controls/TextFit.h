#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace kavorex
{
// A text fitted into a width: its font shrinks from the height wanted, in
// half steps, down to a floor before the text is cut, so that a long name
// stays whole while it can still be read.
struct TextFit
{
    float height = 0.0f; // the font height the text gets
    float width = 0.0f;  // the text's width at that height
    bool cut = false;    // too wide even at the floor: drawn with an ellipsis
};

TextFit fitText (const juce::String& text, float width, float wanted, float floor,
                 const std::function<juce::Font (float height)>& fontOfHeight);
} // namespace kavorex
