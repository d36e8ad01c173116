#include "LookAndFeel80s.h"

#include "SkinDrawing.h"

namespace kavorex
{
namespace
{
constexpr std::uint32_t kRed = 0xffe0242e;
constexpr std::uint32_t kAmber = 0xffffb43a;
constexpr std::uint32_t kLine = 0xff2f2f38;
constexpr std::uint32_t kText = 0xffece8e1;
constexpr std::uint32_t kTextDim = 0xff8d8a93;
constexpr std::uint32_t kWhite = 0xffffffff;

const SkinDrawing::ColourSetting kRetroColours[] = {
    { juce::ComboBox::backgroundColourId, 0xff0a0a0c },
    { juce::ComboBox::textColourId, kAmber },
    { juce::ComboBox::outlineColourId, kLine },
    { juce::ComboBox::arrowColourId, kRed },
    { juce::PopupMenu::backgroundColourId, 0xff141418 },
    { juce::PopupMenu::textColourId, kText },
    { juce::PopupMenu::highlightedBackgroundColourId, kRed },
    { juce::PopupMenu::highlightedTextColourId, kWhite },
    { juce::PopupMenu::headerTextColourId, kAmber },
    { juce::TextButton::buttonColourId, 0xff1d1d23 },
    { juce::TextButton::buttonOnColourId, kRed },
    { juce::TextButton::textColourOffId, kText },
    { juce::TextButton::textColourOnId, kWhite },
    { juce::AlertWindow::backgroundColourId, 0xff16161b },
    { juce::AlertWindow::textColourId, kText },
    { juce::AlertWindow::outlineColourId, kRed },
    { juce::TextEditor::backgroundColourId, 0xff0a0a0c },
    { juce::TextEditor::textColourId, kAmber },
    { juce::TextEditor::outlineColourId, kLine },
    { juce::TextEditor::focusedOutlineColourId, kRed },
    { juce::Label::textColourId, kText },
    { juce::HyperlinkButton::textColourId, 0xff35d6e6 },
};
} // namespace

LookAndFeel80s::LookAndFeel80s() : SkinLook (kRetroPalette)
{
    SkinDrawing::applyColours (*this, kRetroColours);
}

juce::Font LookAndFeel80s::skinFont (float height, int weight) const
{
    return SkinDrawing::retroFont (height, weight != 0);
}

void LookAndFeel80s::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool highlighted, bool down)
{
    const auto r = SkinDrawing::buttonFrame (button);
    const bool on = button.getToggleState();
    const auto top = on ? juce::Colour (kRed).brighter (0.2f) : juce::Colour (0xff2a2a31);
    const auto bottom = on ? juce::Colour (kRed).darker (0.4f) : juce::Colour (0xff141418);
    g.setGradientFill (juce::ColourGradient::vertical (top, r.getY(), bottom, r.getBottom()));
    g.fillRoundedRectangle (r, 3.0f);

    g.setColour (juce::Colour (down ? kAmber : (highlighted ? kRed : kLine)));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
}

juce::Font LookAndFeel80s::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return SkinDrawing::retroFont (juce::jmin (13.0f, 0.55f * static_cast<float> (buttonHeight)), true);
}

void LookAndFeel80s::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto bounds = button.getLocalBounds();
    const auto x = static_cast<float> (bounds.getX());
    const auto y = static_cast<float> (bounds.getY());
    const float cx = x + static_cast<float> (bounds.getWidth()) / 2.0f;

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (cx - 10.5f, y + 2.5f, 21.0f, 13.0f, 2.5f);

    if (button.getToggleState())
    {
        g.setColour (juce::Colour (kRed));
        g.fillRoundedRectangle (cx - 9.0f, y + 4.0f, 18.0f, 10.0f, 2.0f);
        g.setColour (juce::Colour (kRed).withAlpha (0.35f));
        g.fillRoundedRectangle (cx - 12.0f, y + 1.0f, 24.0f, 16.0f, 4.0f);
    }
    else
    {
        g.setColour (juce::Colour (0xff3a1012));
        g.fillRoundedRectangle (cx - 9.0f, y + 4.0f, 18.0f, 10.0f, 2.0f);
    }

    const auto captionArea = bounds.withTrimmedTop (18);
    SkinDrawing::drawSwitchCaption (g, button, captionArea, SkinDrawing::retroFont (11.0f, true),
                                    juce::Colour (highlighted ? kText : kTextDim));
}

void LookAndFeel80s::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                   juce::TextLayout& layout)
{
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.setColour (juce::Colour (kRed));
    g.fillRect (0, 0, alert.getWidth(), 4);
    g.setColour (juce::Colour (kLine));
    g.drawRect (alert.getLocalBounds(), 1);
    layout.draw (g, textArea.toFloat());
}

void LookAndFeel80s::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (juce::Colour (kRed));
    g.drawRect (0, 0, width, height, 1);
}

juce::Font LookAndFeel80s::getPopupMenuFont()
{
    return SkinDrawing::retroFont (13.0f, false);
}

void LookAndFeel80s::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                   juce::ComboBox& box)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, static_cast<float> (juce::jmax (0, width - 1)),
                                    static_cast<float> (juce::jmax (0, height - 1)));
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (box.hasKeyboardFocus (true) ? juce::Colour (kRed) : box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);

    const float ax = static_cast<float> (width - 11);
    const float ay = static_cast<float> (height) / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (ax - 4.0f, ay - 2.0f, ax + 4.0f, ay - 2.0f, ax, ay + 3.0f);
    g.setColour (juce::Colour (kRed));
    g.fillPath (arrow);
}

juce::Font LookAndFeel80s::getComboBoxFont (juce::ComboBox&)
{
    return SkinDrawing::retroFont (12.0f, true);
}

void LookAndFeel80s::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (4, 1, box.getWidth() - 20, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}
} // namespace kavorex
