#include "TextFit.h"

namespace kavorex
{
TextFit fitText (const juce::String& text, float width, float wanted, float floor,
                 const std::function<juce::Font (float height)>& fontOfHeight)
{
    floor = juce::jmin (floor, wanted);
    TextFit fit;
    for (float height = wanted;; height -= 0.5f)
    {
        height = juce::jmax (height, floor);
        fit.height = height;
        fit.width = fontOfHeight (height).getStringWidthFloat (text);
        if (fit.width <= width)
            return fit;
        if (height <= floor)
            break;
    }
    fit.cut = true;
    return fit;
}
} // namespace kavorex
