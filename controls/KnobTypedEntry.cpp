// Typing a value into a knob's value box: what the editor starts with, how the
// typed text is read, and how the value reaches the host.

#include "Knob.h"

#include "../params/ParamTable.h"

#include <cmath>
#include <limits>

namespace kavorex
{
namespace
{
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// "L20", "r 35", "C": pan is typed the way it is shown.
double parsePan (const juce::String& t)
{
    if (t.startsWith ("c"))
        return 0.0;
    const auto digits = t.retainCharacters ("0123456789.");
    const double number = digits.isEmpty() ? 0.0 : digits.getDoubleValue();
    if (t.startsWith ("l"))
        return -number;
    if (t.startsWith ("r"))
        return number;
    return t.containsAnyOf ("0123456789") ? t.getDoubleValue() : kNotANumber;
}
} // namespace

double Knob::parseTypedValue (const juce::String& text) const
{
    const auto t = text.trim().replace (",", ".").toLowerCase();
    if (paramIndex == kPan)
        return parsePan (t);

    auto number = t.initialSectionContainingOnly ("0123456789.-+ ");
    if (! number.containsAnyOf ("0123456789"))
        return kNotANumber;
    // An exponent belongs to the number: "1e9" is a billion (held to the range
    // later), not 1 with a unit that means nothing.
    const auto after = t.substring (number.length());
    if (after.startsWith ("e"))
    {
        const int sign = (after[1] == '+' || after[1] == '-') ? 1 : 0;
        int digits = 0;
        while (juce::CharacterFunctions::isDigit (after[1 + sign + digits]))
            ++digits;
        if (digits > 0)
            number += after.substring (0, 1 + sign + digits);
    }

    double value = number.trim().getDoubleValue();
    if (std::isnan (value))
        return kNotANumber;
    const auto suffix = t.substring (number.length()).trim();
    const juce::String unit (kParamSpecs[paramIndex].unit);
    if (unit == "Hz" && suffix.startsWith ("k"))
        value *= 1000.0;
    else if (unit == "ms" && suffix.startsWith ("s"))
        value *= 1000.0;
    else if (unit == "s" && suffix.startsWith ("ms"))
        value /= 1000.0;
    return value;
}

void Knob::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    juce::String text;
    if (paramIndex == kPan)
    {
        text = label->getText();
    }
    else
    {
        // The plain number, as precise as a fine step.
        const double value = slider.getValue();
        const double step = fineStepFor (value);
        text = step >= 1.0 ? juce::String (static_cast<long long> (std::llround (value)))
                           : juce::String (value, step >= 0.1 ? 1 : 2);
    }
    editor.setJustification (juce::Justification::centred);
    editor.setText (text, false);
    editor.selectAll();
}

void Knob::labelTextChanged (juce::Label* label)
{
    const auto text = label->getText();
    const double typed = parameter != nullptr && text.trim().isNotEmpty() ? parseTypedValue (text) : kNotANumber;
    if (std::isnan (typed))
    {
        updateValueLabel(); // the shown text returns
        return;
    }

    const ParamSpec& spec = kParamSpecs[paramIndex];
    double value = juce::jlimit (static_cast<double> (spec.min), static_cast<double> (spec.max), typed);
    if (spec.kind == ParamKind::Int)
        value = std::round (value);

    // One gesture, so that the host records the typed value as one edit.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (value)));
    parameter->endChangeGesture();

    updateValueLabel();
    repaint();
}
} // namespace kavorex
