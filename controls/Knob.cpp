#include "Knob.h"

#include "../params/ParamTable.h"
#include "../skin/SkinLook.h"

#include <cmath>

namespace kavorex
{
namespace
{
constexpr int kCaptionHeight = 14;
constexpr int kValueStripHeight = 15;
constexpr int kCaptionMargin = 3; // keeps neighbouring captions apart

// Broken into lines of its own, so the tooltip never leaves a lone word on a last line.
const char* const kKnobHelp = "\nCtrl/Alt + drag or wheel: fine steps.\nDouble-click knob: default."
                              "  Double-click value: type it in.";
} // namespace

Knob::Knob (juce::AudioProcessorValueTreeState& state, ParamIndex index, juce::Colour colour)
    : name (kParamSpecs[index].name), paramIndex (index)
{
    const ParamSpec& spec = kParamSpecs[index];

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
    slider.setMouseDragSensitivity (FineSlider::kDragDistance);
    // Ctrl must mean nothing to the library slider: it carries the fine drag.
    slider.setVelocityBasedMode (false);
    slider.setVelocityModeParameters (1.0, 1, 0.0, false, juce::ModifierKeys::ctrlAltCommandModifiers);
    slider.setPopupDisplayEnabled (false, false, nullptr, 2000);

    slider.fineStep = [this] (double value) { return fineStepFor (value); };
    addAndMakeVisible (slider);

    bindTo (state, spec.id);

    // Alt+click would reset in the library; FineSlider hands Alt on as Ctrl, so only a double-click resets.
    slider.setDoubleClickReturnValue (true, spec.defaultValue, juce::ModifierKeys::altModifier);
    slider.onValueChange = [this] {
        updateValueLabel();
        repaint();
    };
    slider.setTooltip (name + kKnobHelp);

    valueLabel.setEditable (false, true, false);
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setFont (juce::Font (10.5f).withExtraKerningFactor (0.04f));
    valueLabel.setColour (juce::Label::textColourId, juce::Colour (0xffffb43a));
    valueLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    valueLabel.setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xffffc21a));
    valueLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff070708));
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0xffe0242e));
    valueLabel.setTooltip ("Double-click to type a value");
    valueLabel.addListener (this);
    addAndMakeVisible (valueLabel);

    setComponentID (spec.id);
    updateValueLabel();
}

void Knob::bindTo (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    attachment.reset();
    slider.parameterId = parameterId;
    parameter = state.getParameter (parameterId);
    if (parameter != nullptr)
        attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, slider);
}

Knob::~Knob()
{
    valueLabel.removeListener (this);
}

double Knob::fineStepFor (double value) const
{
    const ParamSpec& spec = kParamSpecs[paramIndex];
    const juce::String unit (spec.unit);
    const double a = std::abs (value);

    if (spec.kind != ParamKind::Float)
        return 1.0;
    if (unit == "Hz")
        return a >= 1000.0 ? 10.0 : 1.0;
    if (unit == "ms")
        return a < 10.0 ? 0.1 : (a >= 1000.0 ? 10.0 : 1.0);
    if (unit == "s" || unit == "oct" || unit == "x")
        return 0.01;
    if (unit == "st" || unit == "dB" || unit == ":1")
        return 0.1;
    if (unit == "%" || unit == "bit" || paramIndex == kPan)
        return 1.0;
    return 0.01;
}

void Knob::updateValueLabel()
{
    const SkinPalette& p = skinPaletteFor (*this);
    if (valueLabel.getCurrentTextEditor() == nullptr)
        valueLabel.setText (slider.getTextFromValue (slider.getValue()), juce::dontSendNotification);

    // Chosen at each refresh, not on pointer movement alone.
    valueLabel.setColour (juce::Label::textColourId,
                          juce::Colour (slider.isMouseOverOrDragging() ? p.highlight : p.value));
    valueLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (p.display));
    valueLabel.setFont (p.modern != 0 ? skinFontFor (*this, 11.0f, 1) : skinFontFor (*this, 10.5f, 0));
}

juce::Rectangle<int> Knob::valueWell() const
{
    const int w = getWidth(), h = getHeight();
    const int rest = h - juce::jmin (h, kCaptionHeight);
    const int b = juce::jmin (rest, kValueStripHeight);
    return { 3, h - b + 1, juce::jmax (0, w - 6), juce::jmax (0, b - 2) };
}

void Knob::resized()
{
    updateValueLabel();

    const int w = getWidth(), h = getHeight();
    const int top = juce::jmin (h, kCaptionHeight);
    const int rest = h - top;
    const int b = juce::jmin (rest, kValueStripHeight);
    valueLabel.setBounds (valueWell());

    // The largest square between the caption and the value strip, centred.
    const int middle = juce::jmax (0, rest - b - 1);
    const int s = juce::jmin (w, middle);
    slider.setBounds ((w - s) / 2, top + (middle - s) / 2, s, s);
}

// A skin installed after the last layout still reaches the value box.
void Knob::lookAndFeelChanged()
{
    updateValueLabel();
}

void Knob::paint (juce::Graphics& g)
{
    const SkinPalette& p = skinPaletteFor (*this);
    g.setColour (juce::Colour (p.textDim));
    const auto font = skinFontFor (*this, 10.5f, 2);
    g.setFont (font);
    const auto caption = name.toUpperCase();
    const juce::Rectangle<int> area (0, 0, getWidth(), juce::jmin (getHeight(), kCaptionHeight));
    // A caption wider than its knob is narrowed to fit, neither cut off nor run into its neighbour's.
    if (font.getStringWidthFloat (caption) > static_cast<float> (getWidth() - 2 * kCaptionMargin))
        g.drawFittedText (caption, area.reduced (kCaptionMargin, 0), juce::Justification::centred, 1, 0.6f);
    else
        g.drawText (caption, area, juce::Justification::centred, false);

    g.setColour (juce::Colour (p.display));
    g.fillRoundedRectangle (valueWell().toFloat(), 2.0f);
}
} // namespace kavorex
