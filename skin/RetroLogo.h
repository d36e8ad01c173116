#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kavorex
{
// The hexagon both skins build their emblems from: six sides, a corner at the top.
juce::Path hexagon (juce::Point<float> centre, float radius);

// The Retro skin's logo: the hexagon emblem, the slanted chrome word
// "KAVOREX" with scan lines, and the subtitle. Drawn in the header and on the
// about card.
void drawRetroLogo (juce::Graphics& g, juce::Rectangle<float> area);
} // namespace kavorex
