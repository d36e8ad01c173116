#include "GrMeter.h"

#include "../skin/SkinLook.h"

#include <cmath>

namespace kavorex
{
namespace
{
constexpr float kCaptionHeight = 14.0f;
constexpr float kReadoutHeight = 15.0f;
constexpr float kBarHalfWidth = 6.0f;
constexpr float kMinVisible = 0.2f; // dB; below this the meter stays dark
constexpr float kRepaintStep = 0.05f;
constexpr juce::uint32 kMiddleSegments = 0xffff6a1a;
} // namespace

GrMeter::GrMeter (juce::String l, std::function<float()> source)
    : label (std::move (l)), valueSource (std::move (source))
{}

bool GrMeter::poll()
{
    if (! valueSource)
        return false;
    const float v = valueSource();
    if (! (std::abs (v - value) > kRepaintStep))
        return false;
    value = v;
    repaint();
    return true;
}

bool GrMeter::segmentLit (int i, float v) noexcept
{
    return v >= kDbPerSegment * static_cast<float> (i) && v > kMinVisible;
}

juce::String GrMeter::readoutText (float v)
{
    return juce::String (v, 1);
}

void GrMeter::paint (juce::Graphics& g)
{
    const SkinPalette& p = skinPaletteFor (*this);
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();

    const float caption = juce::jmin (h, kCaptionHeight);
    g.setColour (juce::Colour (p.textDim));
    g.setFont (skinFontFor (*this, 9.5f, 2));
    g.drawText (label, juce::Rectangle<float> (x, y, w, caption), juce::Justification::centred, true);

    const float y1 = y + caption, h1 = h - caption;
    const float readoutHeight = juce::jmin (h1, kReadoutHeight);
    const juce::Rectangle<float> readout (x, y1 + h1 - readoutHeight, w, readoutHeight);
    const float h2 = h1 - readoutHeight;

    // A bar 12 wide in the middle, or the whole width less 2 on a narrow meter.
    const float half = 0.5f * w - kBarHalfWidth;
    const float inset = half > 2.0f ? half : 2.0f;
    const juce::Rectangle<float> bar (x + inset, y1 + 2, juce::jmax (0.0f, w - 2 * inset), juce::jmax (0.0f, h2 - 4));
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (bar, 2.0f);

    const juce::Rectangle<float> s (bar.getX() + 2, bar.getY() + 2, bar.getWidth() - 4, bar.getHeight() - 4);
    for (int i = 0; i < kSegments; ++i)
    {
        const juce::Colour base (i < 4 ? p.highlight : (i < 8 ? kMiddleSegments : p.accent));
        g.setColour (segmentLit (i, value) ? base : base.withAlpha (0.12f));
        g.fillRect (juce::Rectangle<float> (s.getX(), s.getY() + static_cast<float> (i) * s.getHeight() / kSegments,
                                            s.getWidth(), s.getHeight() / kSegments - 1.5f));
    }

    g.setColour (juce::Colour (p.value));
    g.setFont (skinFontFor (*this, 9.5f, 0));
    g.drawText (readoutText (value), readout, juce::Justification::centred, true);
}
} // namespace kavorex
