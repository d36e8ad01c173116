#include "MainView.h"
#include "../skin/RetroLogo.h"
#include "../skin/SkinLook.h"

namespace kavorex
{
namespace
{
juce::Font boldSans (float height, float kerning)
{
    return juce::Font (height, juce::Font::bold).withExtraKerningFactor (kerning);
}

// The Retro header's honeycomb: four staggered rows of faint hexagon outlines.
void paintHoneycomb (juce::Graphics& g)
{
    g.setColour (juce::Colour (0x0affffff));
    for (int row = 0; row < 4; ++row)
    {
        const int r = row * 18;
        for (int x = (row % 2 == 0) ? 15 : 0; x < MainView::kBaseWidth; x += 30)
            g.strokePath (hexagon ({ x + 8.0f, r + 8.0f }, 8.0f), juce::PathStrokeType (1.0f));
    }
}

// The font at its height or, down to the floor, as much smaller as the text
// needs to fit the width (past the floor it is cut with an ellipsis).
juce::Font fittingFont (juce::Font font, const juce::String& text, float width, float floor)
{
    while (font.getHeight() > floor && font.getStringWidthFloat (text) > width)
        font = font.withHeight (juce::jmax (floor, font.getHeight() - 0.5f));
    return font;
}

void paintCaptionAbove (juce::Graphics& g, const juce::Component& box, const juce::String& text)
{
    g.drawText (text, box.getX(), box.getY() - 13, box.getWidth(), 12, juce::Justification::centredLeft, false);
}
} // namespace

void MainView::paintBackground (juce::Graphics& g)
{
    if (isModern)
        paintModern (g);
    else
        paintRetro (g);
}

void MainView::paintRetro (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0c0c0f));
    g.setGradientFill (
        juce::ColourGradient::vertical (juce::Colour (0xff1c1c22), 0.0f, juce::Colour (0xff0c0c0f), 72.0f));
    g.fillRect (0, 0, kBaseWidth, 72);
    paintHoneycomb (g);

    const juce::uint32 stripes[] = { 0xffe0242e, 0xffff6a1a, 0xffffc21a };
    for (int i = 0; i < 3; ++i)
    {
        g.setColour (juce::Colour (stripes[i]));
        g.fillRect (0, 70 + 3 * i, kBaseWidth, 2);
    }

    drawRetroLogo (g, { 12.0f, 6.0f, 380.0f, 60.0f });

    g.setColour (juce::Colour (0xff8d8a93));
    g.setFont (boldSans (9.5f, 0.04f));
    paintCaptionAbove (g, presetBar.bankBox, "BANK");
    paintCaptionAbove (g, presetBar.categoryBox, "CATEGORY");
    paintCaptionAbove (g, presetBar.presetBox, "PRESET");
    // Above the ABOUT button, as the boxes have their captions: the KIT button stands where it was.
    g.drawText ("v1.0", presetBar.aboutButton.getX(), presetBar.aboutButton.getY() - 13,
                presetBar.aboutButton.getWidth(), 12, juce::Justification::centredRight, false);
    if (processor.kit().kitMode())
        paintKitName (g);

    for (const auto& group : groups)
        for (const auto& section : group)
            paintRetroPanel (g, section);

    const auto frame = keyboard.getBounds().expanded (3).toFloat();
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (frame, 4.0f);
    g.setColour (juce::Colour (0xffe0242e).withAlpha (0.7f));
    g.fillRect (static_cast<float> (keyboard.getX()), frame.getY(), static_cast<float> (keyboard.getWidth()), 2.0f);
}

void MainView::paintRetroPanel (juce::Graphics& g, const Section& section) const
{
    const auto r = section.bounds.toFloat();
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (r.translated (0.0f, 2.0f), 5.0f);
    g.setGradientFill (
        juce::ColourGradient::vertical (juce::Colour (0xff222229), r.getY(), juce::Colour (0xff18181d), r.getBottom()));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (juce::Colour (0xff2f2f38));
    g.drawRoundedRectangle (r.reduced (0.5f), 5.0f, 1.0f);

    const float strip = juce::jmin (20.0f, r.getHeight());
    g.setColour (section.accent);
    g.fillRect (r.getX() + 8.0f, r.getY() + 6.0f, 4.0f, 9.0f);
    g.setColour (juce::Colour (0xffece8e1));
    g.setFont (boldSans (12.5f, 0.25f));
    g.drawText (section.title, juce::Rectangle<float> (r.getX() + 18.0f, r.getY(), r.getWidth() - 26.0f, strip),
                juce::Justification::centredLeft, false);

    g.setColour (section.accent.withAlpha (0.35f));
    g.fillRect (r.getX() + 8.0f, r.getY() + strip + 0.5f, r.getWidth() - 16.0f, 1.0f);
}

void MainView::paintModern (juce::Graphics& g)
{
    const auto& palette = skinPaletteFor (*this);
    g.fillAll (juce::Colour (palette.background));
    g.setColour (juce::Colour (0xff15171b));
    g.fillRect (0, 0, kBaseWidth, 50);
    g.setColour (juce::Colour (palette.line));
    g.fillRect (0, 50, kBaseWidth, 1);

    const juce::Colour teal (0xff35d0ba);
    g.setColour (teal);
    g.strokePath (hexagon ({ 31.0f, 28.0f }, 13.0f), juce::PathStrokeType (2.0f));
    g.fillPath (hexagon ({ 31.0f, 28.0f }, 5.0f));

    g.setColour (juce::Colour (palette.text));
    g.setFont (skinFontFor (*this, 19.0f, 2).withExtraKerningFactor (0.12f));
    g.drawText ("KAVOREX", 52, 12, 200, 22, juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (palette.textDim));
    g.setFont (skinFontFor (*this, 9.5f, 1).withExtraKerningFactor (0.25f));
    g.drawText ("DRUM SYNTHESIZER", 53, 32, 200, 12, juce::Justification::centredLeft, false);

    const juce::Colour quiet (0xff5b626d);
    g.setColour (quiet);
    g.setFont (skinFontFor (*this, 10.5f, 0));
    // In kit mode the kit's name takes the place of the version, beside KIT.
    if (processor.kit().kitMode())
        paintKitName (g);
    else
        g.drawText ("v1.0", presetBar.optionsButton.getX() - 52, presetBar.optionsButton.getY(), 44,
                    presetBar.optionsButton.getHeight(), juce::Justification::centredRight, false);
    g.setColour (quiet);
    g.setFont (skinFontFor (*this, 10.5f, 0));

    g.setColour (juce::Colour (palette.line));
    g.fillRect (12, 310, 1216, 1);

    g.setColour (quiet);
    g.drawText (currentPage == 1 ? "Voice: tone, bend, click, noise, filters and envelopes"
                                 : "Effects: equalizer, dynamics, reverb and output",
                220, 282, 600, 28, juce::Justification::centredLeft, false);
    g.drawText ("Ctrl/Alt + drag: fine steps   |   double-click value: type   |   double-click knob: default", 708, 282,
                520, 28, juce::Justification::centredRight, false);

    for (const auto& group : groups)
        for (const auto& section : group)
            if (section.page == 0 || section.page == currentPage)
                paintModernPanel (g, section);

    g.setColour (juce::Colour (0xff0d0f12));
    g.fillRoundedRectangle (keyboard.getBounds().expanded (2).toFloat(), 5.0f);
}

void MainView::paintModernPanel (juce::Graphics& g, const Section& section) const
{
    const auto& palette = skinPaletteFor (*this);
    const auto r = section.bounds.toFloat();
    g.setColour (juce::Colour (palette.panel));
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (juce::Colour (palette.line));
    g.drawRoundedRectangle (r.reduced (0.5f), 8.0f, 1.0f);

    const float strip = juce::jmin (24.0f, r.getHeight());
    g.setColour (section.accent);
    g.fillEllipse (r.getX() + 12.0f, r.getY() + strip / 2.0f - 3.0f, 6.0f, 6.0f);
    g.setColour (juce::Colour (palette.textDim));
    g.setFont (skinFontFor (*this, 11.0f, 2).withExtraKerningFactor (0.08f));
    g.drawText (section.title,
                juce::Rectangle<float> (r.getX() + 24.0f, r.getY(), juce::jmax (0.0f, r.getWidth() - 36.0f), strip),
                juce::Justification::centredLeft, false);
}

juce::Rectangle<int> MainView::kitNameArea() const
{
    // Retro: the caption above KIT, as the boxes have theirs, over OPTIONS too.
    if (! isModern)
        return { presetBar.kitButton.getX(), presetBar.kitButton.getY() - 13,
                 presetBar.optionsButton.getRight() - presetBar.kitButton.getX(), 12 };
    // Modern: two lines between KIT and OPTIONS.
    const int left = presetBar.kitButton.getRight() + 6;
    return { left, presetBar.kitButton.getY(), presetBar.optionsButton.getX() - 4 - left,
             presetBar.kitButton.getHeight() };
}

void MainView::paintKitName (juce::Graphics& g)
{
    const auto area = kitNameArea().toFloat();
    const auto name = kitMenu.shownKitName();
    if (! isModern)
    {
        const auto caption = boldSans (9.5f, 0.04f);
        const float captionWidth = caption.getStringWidthFloat ("KIT") + 6.0f;
        g.setColour (juce::Colour (0xff8d8a93));
        g.setFont (caption);
        g.drawText ("KIT", area, juce::Justification::centredLeft, false);
        const auto text = name.toUpperCase();
        const auto nameArea = area.withTrimmedLeft (captionWidth);
        g.setColour (juce::Colour (0xffffb43a));
        g.setFont (fittingFont (caption, text, nameArea.getWidth(), 7.5f));
        g.drawText (text, nameArea, juce::Justification::centredLeft, true);
        return;
    }
    const auto& palette = skinPaletteFor (*this);
    g.setColour (juce::Colour (palette.textDim));
    g.setFont (skinFontFor (*this, 9.0f, 1).withExtraKerningFactor (0.2f));
    g.drawText ("KIT", area.withHeight (12.0f), juce::Justification::centredLeft, false);
    const auto nameArea = area.withTrimmedTop (11.0f);
    g.setColour (juce::Colour (palette.text));
    g.setFont (fittingFont (skinFontFor (*this, 12.5f, 2), name, nameArea.getWidth(), 9.5f));
    g.drawText (name, nameArea, juce::Justification::centredLeft, true);
}
} // namespace kavorex
