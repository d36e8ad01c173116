#include "PresetSearch.h"

#include "../skin/SkinLook.h"

namespace kavorex
{
PresetSearch::PresetSearch (const PresetManager& manager) : presets (manager)
{
    field.setTextToShowWhenEmpty ("Search presets", juce::Colours::grey);
    field.addListener (this);
    field.addKeyListener (this);
    addAndMakeVisible (field);
    setVisible (false);
}

PresetSearch::~PresetSearch()
{
    field.removeKeyListener (this);
    field.removeListener (this);
}

void PresetSearch::open (juce::Rectangle<int> under, const juce::String& text)
{
    setBounds (under.getX(), under.getBottom() + 2, juce::jmax (under.getWidth(), 260),
               kFieldHeight + kMaxRows * kRowHeight + 6);
    setVisible (true);
    toFront (false);
    field.setText (text, true);
    field.moveCaretToEnd();
    field.grabKeyboardFocus();
    update();
}

void PresetSearch::close()
{
    setVisible (false);
}

void PresetSearch::resized()
{
    field.setBounds (3, 3, getWidth() - 6, kFieldHeight - 3);
}

void PresetSearch::update()
{
    found = presets.findPresets (field.getText());
    highlight = 0;
    firstShown = 0;
    repaint();
}

void PresetSearch::choose (int row)
{
    if (row < 0 || row >= static_cast<int> (found.size()))
        return;
    const int index = found[static_cast<size_t> (row)];
    close();
    if (onChoose != nullptr)
        onChoose (index);
}

void PresetSearch::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    if (field.isEmpty())
        close();
    else
        field.clear();
    update();
}

void PresetSearch::textEditorFocusLost (juce::TextEditor&)
{
    // Clicking elsewhere puts the search away; a click on a row arrives first.
    close();
}

bool PresetSearch::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const int count = static_cast<int> (found.size());
    int step = 0;
    if (key == juce::KeyPress::downKey)
        step = 1;
    else if (key == juce::KeyPress::upKey)
        step = -1;
    else
        return false;
    if (count > 0)
    {
        highlight = juce::jlimit (0, count - 1, highlight + step);
        firstShown = juce::jlimit (juce::jmax (0, highlight - kMaxRows + 1), highlight, firstShown);
        repaint();
    }
    return true;
}

void PresetSearch::mouseUp (const juce::MouseEvent& e)
{
    const int row = (e.getPosition().y - kFieldHeight - 3) / kRowHeight;
    if (e.getPosition().y > kFieldHeight && row >= 0 && row < kMaxRows)
        choose (firstShown + row);
}

void PresetSearch::paint (juce::Graphics& g)
{
    const SkinPalette& p = skinPaletteFor (*this);
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (p.panelRaised));
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (juce::Colour (p.line));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 1.0f);

    const auto& bank = presets.currentBankRef().presets;
    g.setFont (skinFontFor (*this, 12.0f, 1));
    if (found.empty())
    {
        g.setColour (juce::Colour (p.textDim));
        g.drawText ("No preset found", 10, kFieldHeight + 3, getWidth() - 20, kRowHeight,
                    juce::Justification::centredLeft, true);
        return;
    }
    for (int row = 0; row < kMaxRows && firstShown + row < static_cast<int> (found.size()); ++row)
    {
        const auto& preset = bank[static_cast<size_t> (found[static_cast<size_t> (firstShown + row)])];
        const juce::Rectangle<int> area (3, kFieldHeight + 3 + row * kRowHeight, getWidth() - 6, kRowHeight);
        if (firstShown + row == highlight)
        {
            g.setColour (juce::Colour (p.accent).withAlpha (0.35f));
            g.fillRoundedRectangle (area.toFloat(), 3.0f);
        }
        g.setColour (juce::Colour (p.text));
        g.drawText (preset.name, area.reduced (7, 0), juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (p.textDim));
        g.drawText (preset.category, area.reduced (7, 0), juce::Justification::centredRight, true);
    }
}
} // namespace kavorex
