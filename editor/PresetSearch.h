#pragma once

#include "../presets/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace kavorex
{
// Finding a preset by typing: a field, and under it the presets of the current
// bank whose name holds the text (in any case, across every category), as
// they are typed. Up and Down move through them, Return loads the highlighted
// one, Escape clears the text (and closes once it is empty), a click loads a row.
class PresetSearch : public juce::Component, private juce::TextEditor::Listener, private juce::KeyListener
{
public:
    explicit PresetSearch (const PresetManager& presets);
    ~PresetSearch() override;

    static constexpr int kFieldHeight = 26, kRowHeight = 20, kMaxRows = 12;

    // Shows the search under the given area with the text typed so far.
    void open (juce::Rectangle<int> under, const juce::String& text);
    void close();

    const std::vector<int>& matches() const noexcept { return found; }
    int highlighted() const noexcept { return highlight; }

    // Loads a preset of the current bank by index.
    std::function<void (int index)> onChoose;

    juce::TextEditor field;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;

private:
    const PresetManager& presets;
    std::vector<int> found;
    int highlight = 0, firstShown = 0;

    void update();
    void choose (int row);
    void textEditorTextChanged (juce::TextEditor&) override { update(); }
    void textEditorReturnKeyPressed (juce::TextEditor&) override { choose (highlight); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
};
} // namespace kavorex
