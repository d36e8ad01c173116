#include "VizBase.h"

#include "../skin/SkinLook.h"

#include <cstring>

namespace kavorex
{
VizBase::VizBase (const LiveSource& source) : monitor (source.monitor), settings (source.settings)
{
    for (int i = 0; i < kNumParams; ++i)
        values[i] = source.parameters.getRawParameterValue (kParamSpecs[i].id);
}

void VizBase::showPad (const juce::AudioProcessorValueTreeState& parameters, int pad)
{
    pad = juce::jlimit (0, kNumPads - 1, pad);
    for (int row = 0; row < kNumPadSoundParams; ++row)
        values[row] = parameters.getRawParameterValue (hostParamSpec (padSoundParam (pad, row)).id);
}

double VizBase::now()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}

float VizBase::param (int index) const
{
    return values[index] != nullptr ? values[index]->load() : kParamSpecs[index].defaultValue;
}

void VizBase::readParams (float (&values)[kNumParams]) const
{
    for (int i = 0; i < kNumParams; ++i)
        values[i] = param (i);
}

int VizBase::engineMode() const
{
    return settings.engineMode.load();
}

juce::String VizBase::optionName (int index, bool shortName) const
{
    const ParamSpec& spec = kParamSpecs[index];
    const int option = juce::jlimit (0, static_cast<int> (spec.max), static_cast<int> (param (index)));
    const std::string_view name = shortName ? shortChoiceName (index, option) : choiceName (index, option);
    return juce::String (name.data(), name.size());
}

float VizBase::alphaByte (float alpha) noexcept
{
    return static_cast<float> (juce::Colours::white.withAlpha (alpha).getAlpha());
}

void VizBase::tick()
{
    const double time = now();

    // A view opened after notes were played takes its first tick as a hit.
    const int count = monitor.triggerCount.load();
    if (count != lastTriggerCount)
    {
        lastTriggerCount = count;
        triggerTime = time;
    }

    const float peaks[4] = { monitor.peakTone.load(), monitor.peakClick.load(), monitor.peakNoise.load(),
                             monitor.peakVoice.load() };
    for (int i = 0; i < 4; ++i)
        sourceLevels[i] = juce::jmax (sourceLevels[i] * kLevelFall, peaks[i]);
    outputLevel = juce::jmax (outputLevel * kLevelFall, monitor.outputPeak.load());

    buildKey (nextKey, time);
    // Compared bit for bit: a NaN parameter must not repaint on every tick.
    if (nextKey.size() == shownKey.size()
        && std::memcmp (nextKey.data(), shownKey.data(), nextKey.size() * sizeof (float)) == 0)
        return;
    std::swap (shownKey, nextKey);
    repaint();
}

void VizBase::buildKey (std::vector<float>& key, double time) const
{
    key.clear();
    for (int i = 0; i < kNumParams; ++i)
        key.push_back (param (i));
    key.push_back (static_cast<float> (engineMode()));
    // Halves of the hit counter: each fits a float's mantissa exactly.
    key.push_back (static_cast<float> (lastTriggerCount & 0xffff));
    key.push_back (static_cast<float> (lastTriggerCount >> 16));
    key.push_back (static_cast<float> (getWidth()));
    key.push_back (static_cast<float> (getHeight()));
    addMotion (key, time);
}

juce::Rectangle<float> VizBase::contentArea() const
{
    const auto b = getLocalBounds().toFloat();
    return { b.getX() + 12, b.getY() + 30, juce::jmax (0.0f, b.getWidth() - 24),
             juce::jmax (0.0f, juce::jmax (0.0f, b.getHeight() - 30) - 10) };
}

juce::Rectangle<float> VizBase::paintFrame (juce::Graphics& g, const juce::String& title) const
{
    const SkinPalette& p = skinPaletteFor (*this);
    const auto b = getLocalBounds().toFloat();

    g.setColour (juce::Colour (p.panel));
    g.fillRoundedRectangle (b, 8.0f);
    g.setColour (juce::Colour (p.line));
    g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, juce::jmax (0.0f, b.getWidth() - 1),
                            juce::jmax (0.0f, b.getHeight() - 1), 8.0f, 1.0f);
    g.setColour (juce::Colour (p.textDim));
    g.setFont (skinFontFor (*this, 11.0f, 2));
    g.drawText (title,
                juce::Rectangle<float> (b.getX() + 14, b.getY(), juce::jmax (0.0f, b.getWidth() - 28),
                                        juce::jmin (juce::jmax (0.0f, b.getHeight()), 28.0f)),
                juce::Justification::centredLeft, true);
    return contentArea();
}
} // namespace kavorex
