#include "LookAndFeelModern.h"

#include "SkinDrawing.h"

#include "InterFonts.h"

namespace kavorex
{
namespace
{
constexpr std::uint32_t kTeal = 0xff35d0ba;
constexpr std::uint32_t kLine = 0xff2a2f37;
constexpr std::uint32_t kLineHover = 0xff5b626d;
constexpr std::uint32_t kText = 0xffe7e9ee;
constexpr std::uint32_t kTextDim = 0xff8b929e;
constexpr std::uint32_t kDarkOnTeal = 0xff0b1714;
constexpr std::uint32_t kMenuBackground = 0xff1b1e24;

const SkinDrawing::ColourSetting kModernColours[] = {
    { juce::ComboBox::backgroundColourId, 0xff15181d },
    { juce::ComboBox::textColourId, kText },
    { juce::ComboBox::outlineColourId, kLine },
    { juce::ComboBox::arrowColourId, kTextDim },
    { juce::PopupMenu::backgroundColourId, kMenuBackground },
    { juce::PopupMenu::textColourId, kText },
    { juce::PopupMenu::highlightedBackgroundColourId, SkinDrawing::withAlpha (kTeal, 0.18f) },
    { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
    { juce::PopupMenu::headerTextColourId, kTextDim },
    { juce::TextButton::buttonColourId, 0xff1d2127 },
    { juce::TextButton::buttonOnColourId, kTeal },
    { juce::TextButton::textColourOffId, kText },
    { juce::TextButton::textColourOnId, kDarkOnTeal },
    { juce::AlertWindow::backgroundColourId, kMenuBackground },
    { juce::AlertWindow::textColourId, kText },
    { juce::AlertWindow::outlineColourId, kLine },
    { juce::TextEditor::backgroundColourId, 0xff0e1013 },
    { juce::TextEditor::textColourId, kText },
    { juce::TextEditor::outlineColourId, kLine },
    { juce::TextEditor::focusedOutlineColourId, kTeal },
    { juce::TextEditor::highlightColourId, SkinDrawing::withAlpha (kTeal, 0.35f) },
    { juce::Label::textColourId, kText },
    { juce::HyperlinkButton::textColourId, kTeal },
    { juce::TooltipWindow::backgroundColourId, 0xff23272e },
    { juce::TooltipWindow::textColourId, kText },
    { juce::TooltipWindow::outlineColourId, kLine },
    { juce::ScrollBar::thumbColourId, kLine },
};

juce::Typeface::Ptr embeddedTypeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}
} // namespace

LookAndFeelModern::LookAndFeelModern()
    : SkinLook (kModernPalette),
      regularFace (embeddedTypeface (InterFonts::InterRegular_otf, InterFonts::InterRegular_otfSize)),
      mediumFace (embeddedTypeface (InterFonts::InterMedium_otf, InterFonts::InterMedium_otfSize)),
      boldFace (embeddedTypeface (InterFonts::InterSemiBold_otf, InterFonts::InterSemiBold_otfSize))
{
    SkinDrawing::applyColours (*this, kModernColours);
}

juce::Font LookAndFeelModern::skinFont (float height, int weight) const
{
    const auto& face = weight == 0 ? regularFace : (weight == 1 ? mediumFace : boldFace);
    return juce::Font (face).withHeight (height);
}

juce::Typeface::Ptr LookAndFeelModern::getTypefaceForFont (const juce::Font& font)
{
    return font.isBold() ? boldFace : regularFace;
}

void LookAndFeelModern::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool highlighted, bool down)
{
    std::uint32_t fill = 0xff1d2127, outline = kLine;
    if (button.getToggleState())
    {
        fill = SkinDrawing::withAlpha (kTeal, 0.9f);
        outline = kTeal;
    }
    else if (down)
    {
        fill = kLine;
        outline = highlighted ? kLineHover : kLine;
    }
    else if (highlighted)
    {
        fill = 0xff252a31;
        outline = kLineHover;
    }

    const auto r = SkinDrawing::buttonFrame (button);
    g.setColour (juce::Colour (fill));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (juce::Colour (outline));
    g.drawRoundedRectangle (r, 5.0f, 1.0f);
}

juce::Font LookAndFeelModern::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return skinFont (juce::jmin (13.0f, 0.5f * static_cast<float> (buttonHeight)), 2);
}

void LookAndFeelModern::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto bounds = button.getLocalBounds();
    const auto y = static_cast<float> (bounds.getY());
    const float cx = static_cast<float> (bounds.getX()) + static_cast<float> (bounds.getWidth()) / 2.0f;
    const bool on = button.getToggleState();

    g.setColour (juce::Colour (on ? kTeal : kLine));
    g.fillRoundedRectangle (cx - 15.0f, y + 3.0f, 30.0f, 16.0f, 8.0f);
    g.setColour (juce::Colour (on ? kDarkOnTeal : kTextDim));
    g.fillEllipse (on ? cx + 1.0f : cx - 13.0f, y + 5.0f, 12.0f, 12.0f);

    SkinDrawing::drawSwitchCaption (g, button, bounds.withTrimmedTop (22), skinFont (10.5f, 2),
                                    juce::Colour (highlighted ? kText : kTextDim));
}

void LookAndFeelModern::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                      juce::TextLayout& layout)
{
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.setColour (juce::Colour (kLine));
    g.drawRect (alert.getLocalBounds(), 1);
    g.setColour (juce::Colour (kTeal));
    g.fillRect (0, 0, alert.getWidth(), 2);
    layout.draw (g, textArea.toFloat());
}

juce::Font LookAndFeelModern::getAlertWindowTitleFont()
{
    return skinFont (16.0f, 2);
}
juce::Font LookAndFeelModern::getAlertWindowMessageFont()
{
    return skinFont (13.5f, 0);
}
juce::Font LookAndFeelModern::getAlertWindowFont()
{
    return skinFont (13.0f, 0);
}

void LookAndFeelModern::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (juce::Colour (kLine));
    g.drawRect (0, 0, width, height, 1);
}

juce::Font LookAndFeelModern::getPopupMenuFont()
{
    return skinFont (13.5f, 0);
}

void LookAndFeelModern::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, static_cast<float> (juce::jmax (0, width - 1)),
                                    static_cast<float> (juce::jmax (0, height - 1)));
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (box.isMouseOver (true) ? juce::Colour (kLineHover) : box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (r, 5.0f, 1.0f);

    const float ax = static_cast<float> (width - 12);
    const float ay = static_cast<float> (height) / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath (ax - 4.0f, ay - 2.0f);
    chevron.lineTo (ax, ay + 2.0f);
    chevron.lineTo (ax + 4.0f, ay - 2.0f);
    g.setColour (juce::Colour (kTextDim));
    g.strokePath (chevron, juce::PathStrokeType (1.5f));
}

juce::Font LookAndFeelModern::getComboBoxFont (juce::ComboBox&)
{
    return skinFont (12.5f, 1);
}

void LookAndFeelModern::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (6, 1, box.getWidth() - 24, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

// Labels keep the font they were given: the Modern fonts come from skinFontFor.
juce::Font LookAndFeelModern::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
} // namespace kavorex
