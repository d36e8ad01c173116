#include "MainView.h"

#include "../plugin/KavorexProcessor.h"

namespace kavorex
{
void MainView::undo()
{
    processor.history().undo();
    syncKit();
}

void MainView::redo()
{
    processor.history().redo();
    syncKit();
}

bool MainView::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey && aboutOverlay.isVisible())
    {
        aboutOverlay.setVisible (false);
        return true;
    }
    const auto mods = key.getModifiers();
    if (! mods.isCommandDown())
        return false;
    if (juce::CharacterFunctions::toLowerCase (static_cast<juce::juce_wchar> (key.getKeyCode())) == 'f')
    {
        openPresetSearch ({});
        return true;
    }
    const int code = juce::CharacterFunctions::toLowerCase (static_cast<juce::juce_wchar> (key.getKeyCode()));
    if (code == 'z' && ! mods.isShiftDown())
        undo();
    else if ((code == 'z' && mods.isShiftDown()) || code == 'y')
        redo();
    else
        return false;
    return true;
}
} // namespace kavorex
