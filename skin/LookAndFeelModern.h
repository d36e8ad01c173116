#pragma once

#include "SkinLook.h"

namespace kavorex
{
// The "Modern" skin: flat dark panels, teal accents and the Inter typeface,
// loaded from font data compiled into the program.
class LookAndFeelModern : public juce::LookAndFeel_V4, public SkinLook
{
public:
    LookAndFeelModern();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool highlighted,
                               bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position, float startAngle,
                           float endAngle, juce::Slider&) override;

    const SkinPalette& palette() const override { return skinPalette; }
    juce::Font skinFont (float height, int weight) const override;

private:
    // Inter Regular, Medium and SemiBold, made once; fonts only set the height.
    juce::Typeface::Ptr regularFace, mediumFace, boldFace;
};
} // namespace kavorex
