#include "AboutOverlay.h"
#include "../skin/RetroLogo.h"
#include "../skin/SkinLook.h"

namespace kavorex
{
// The program ships as VST3, LV2 and standalone: the line names those formats.
const char* const AboutOverlay::kVersionLine = "Version 1.0  |  VST3 / LV2 / Standalone  |  Integer DSP engine";
const char* const AboutOverlay::kInspirationLine = "Inspired by the drum machines of the early 1980s";
const char* const AboutOverlay::kCreditLine = "Designed and developed by the Kavorex team at Lumbrane";
const char* const AboutOverlay::kMakerLine = "Lumbrane  -  lumbrane.example";
const char* const AboutOverlay::kTrademarkLine = "All trademarks are the property of their respective owners.";
// Only the web site: the program itself never shows account, card or wallet numbers.
const char* const AboutOverlay::kDonationText =
    "Kavorex is free. If it is useful to you, you can support its development\n"
    "on the maker's web site: https://lumbrane.example/support\n"
    "All ways to give are listed there; nothing is paid inside the program.";

AboutOverlay::AboutOverlay() : link ("lumbrane.example", juce::URL ("https://lumbrane.example"))
{
    link.setFont (juce::Font (15.0f, juce::Font::bold).withExtraKerningFactor (0.04f), false,
                  juce::Justification::centred);
    addAndMakeVisible (link);

    donationText.setMultiLine (true, true);
    donationText.setReadOnly (true);
    donationText.setCaretVisible (false);
    donationText.setScrollbarsShown (false);
    donationText.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 12.5f, juce::Font::plain));
    donationText.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0a0a0d));
    donationText.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff2f2f38));
    donationText.setColour (juce::TextEditor::textColourId, juce::Colour (0xffffb43a));
    donationText.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffe0242e).withAlpha (0.5f));
    donationText.setText (kDonationText, false);
    donationText.setTooltip ("Select and copy (Ctrl+C)");
    addAndMakeVisible (donationText);
}

void AboutOverlay::resized()
{
    const auto& palette = skinPaletteFor (*this);
    const bool modern = palette.modern != 0;

    donationText.setColour (juce::TextEditor::backgroundColourId, juce::Colour (modern ? 0xff111317 : 0xff0a0a0d));
    donationText.setColour (juce::TextEditor::outlineColourId, juce::Colour (palette.line));
    const juce::Colour textColour (modern ? palette.text : 0xffffb43a);
    donationText.setColour (juce::TextEditor::textColourId, textColour);
    donationText.applyColourToAllText (textColour);

    link.setColour (juce::HyperlinkButton::textColourId, juce::Colour (modern ? palette.accent : 0xff35d6e6));
    if (modern)
        link.setFont (skinFontFor (*this, 15.0f, 2), false, juce::Justification::centred);

    const auto bounds = getLocalBounds();
    card = { bounds.getX() + (bounds.getWidth() - kCardWidth) / 2,
             bounds.getY() + (bounds.getHeight() - kCardHeight) / 2, kCardWidth, kCardHeight };
    donationText.setBounds (card.getX() + 30, card.getY() + 290, 540, 74);
    link.setBounds (card.getX() + card.getWidth() / 2 - 90, card.getBottom() - 56, 180, 22);
}

void AboutOverlay::mouseDown (const juce::MouseEvent&)
{
    setVisible (false);
}

void AboutOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.72f));
    const bool modern = skinPaletteFor (*this).modern != 0;
    paintCard (g, modern);
    paintLines (g, modern);
}

void AboutOverlay::paintCard (juce::Graphics& g, bool modern)
{
    const auto& palette = skinPaletteFor (*this);
    const auto c = card.toFloat();
    if (modern)
    {
        g.setColour (juce::Colour (0xff1a1d22));
        g.fillRoundedRectangle (c, 10.0f);
        g.setColour (juce::Colour (palette.line));
        g.drawRoundedRectangle (c, 10.0f, 1.0f);

        const juce::Colour accent (palette.accent);
        g.setColour (accent);
        g.fillRoundedRectangle (c.getX() + 30.0f, c.getY() + 96.0f, c.getWidth() - 60.0f, 2.0f, 1.0f);
        const juce::Point<float> centre (c.getX() + 52.0f, c.getY() + 52.0f);
        g.strokePath (hexagon (centre, 22.0f), juce::PathStrokeType (2.5f));
        g.fillPath (hexagon (centre, 8.0f));

        g.setColour (juce::Colour (palette.text));
        g.setFont (skinFontFor (*this, 34.0f, 2).withExtraKerningFactor (0.12f));
        g.drawText ("KAVOREX", card.getX() + 88, card.getY() + 28, 400, 40, juce::Justification::centredLeft, false);
        g.setColour (juce::Colour (palette.textDim));
        g.setFont (skinFontFor (*this, 11.0f, 1).withExtraKerningFactor (0.3f));
        g.drawText ("DRUM SYNTHESIZER", card.getX() + 90, card.getY() + 66, 400, 16, juce::Justification::centredLeft,
                    false);
        return;
    }

    g.setColour (juce::Colour (0xff121216));
    g.fillRoundedRectangle (c, 6.0f);
    g.setColour (juce::Colour (0xffe0242e));
    g.drawRoundedRectangle (c, 6.0f, 1.5f);
    const juce::uint32 bars[] = { 0xffe0242e, 0xffff6a1a, 0xffffc21a };
    for (int i = 0; i < 3; ++i)
    {
        g.setColour (juce::Colour (bars[i]));
        g.fillRect (c.getX() + 20.0f, c.getY() + 92.0f + 5.0f * (float) i, c.getWidth() - 40.0f, 3.0f);
    }
    drawRetroLogo (g, { c.getX() + 30.0f, c.getY() + 22.0f, c.getWidth() - 60.0f, 62.0f });
}

void AboutOverlay::paintLines (juce::Graphics& g, bool modern)
{
    const auto& palette = skinPaletteFor (*this);
    struct Line
    {
        int gapBefore, height;
        juce::String text;
        float fontHeight;
        int weight;
        juce::uint32 colour;
        juce::Justification justification;
    };
    const auto centred = juce::Justification::centred;
    const Line lines[] = {
        { 0, 22, "Electronic drum synthesizer", 15.0f, 2, palette.text, centred },
        { 0, 20, kVersionLine, 13.0f, 0, modern ? palette.accent : 0xffffb43a, centred },
        { 10, 19, kInspirationLine, 13.0f, 0, palette.text, centred },
        { 6, 20, kCreditLine, 14.0f, 2, palette.text, centred },
        { 0, 18, kMakerLine, 12.5f, 0, palette.textDim, centred },
        { 0, 18, kTrademarkLine, 12.5f, 0, palette.textDim, centred },
        { 8, 20, "DONATE", 14.0f, 2, palette.accent, juce::Justification::centredLeft },
    };

    const int x = card.getX() + 30, width = juce::jmax (0, card.getWidth() - 60);
    int y = card.getY() + 122;
    for (const auto& line : lines)
    {
        y += line.gapBefore;
        g.setColour (juce::Colour (line.colour));
        g.setFont (skinFontFor (*this, line.fontHeight, line.weight));
        g.drawText (line.text, x, y, width, line.height, line.justification, true);
        y += line.height;
    }

    g.setColour (juce::Colour (palette.textDim));
    g.setFont (skinFontFor (*this, 10.5f, 0));
    g.drawText ("click outside the text to close", card.getX(), card.getBottom() - 26, card.getWidth(), 26, centred,
                false);
}

bool AboutOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    setVisible (false);
    return true;
}
} // namespace kavorex
