#include "SkinLook.h"

namespace kavorex
{
namespace
{
const SkinLook* skinOf (const juce::Component& component)
{
    return dynamic_cast<const SkinLook*> (&component.getLookAndFeel());
}
} // namespace

const SkinPalette& skinPaletteFor (const juce::Component& component)
{
    static const SkinPalette none = kNoSkinPalette;
    if (const auto* skin = skinOf (component))
        return skin->palette();
    return none;
}

juce::Font skinFontFor (const juce::Component& component, float height, int weight)
{
    if (const auto* skin = skinOf (component))
        return skin->skinFont (height, weight);
    return juce::Font (height, weight == 0 ? juce::Font::plain : juce::Font::bold);
}
} // namespace kavorex
