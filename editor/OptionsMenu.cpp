#include "OptionsMenu.h"

#include "../io/Settings.h"
#include "../plugin/KavorexProcessor.h"

namespace kavorex
{
namespace
{
enum OptionsMenuItem
{
    firstEngineModeItem = 100,  // + the mode
    firstVoicesItem = 200,      // + the voice count
    firstBendRangeItem = 300,   // + the range in semitones
    firstWindowSizeItem = 1000, // + the size in percent
    modernSkinItem = 2000,
    retroSkinItem,
    undoItem = 3000,
    redoItem,
};

constexpr int kVoiceCounts[] = { 1, 2, 4, 6, 8, 12, 16 };
constexpr int kBendRanges[] = { 1, 2, 3, 5, 7, 12, 24 };
constexpr int kWindowSizes[] = { 70, 80, 90, 100, 115, 130 };
constexpr const char* kEngineModes[] = { "Integer Clean (24-bit)", "Integer Vintage (12-bit)",
                                         "Integer Lo-Fi (8-bit)" };
} // namespace

juce::PopupMenu OptionsMenu::build() const
{
    auto menu = view.menus.create();

    const auto& history = view.processor.history();
    menu.addSectionHeader ("EDIT");
    menu.addItem (undoItem, history.canUndo() ? "Undo " + history.undoName() : juce::String ("Undo"),
                  history.canUndo());
    menu.addItem (redoItem, history.canRedo() ? "Redo " + history.redoName() : juce::String ("Redo"),
                  history.canRedo());

    menu.addSectionHeader ("DSP ENGINE");
    for (int m = 0; m < 3; ++m)
        menu.addItem (firstEngineModeItem + m, kEngineModes[m], true,
                      view.processor.engineSettings().engineMode.load() == m);

    menu.addSectionHeader ("VOICES");
    for (int n : kVoiceCounts)
        menu.addItem (firstVoicesItem + n, juce::String (n) + (n == 1 ? " voice (mono)" : " voices"), true,
                      view.processor.engineSettings().polyphony.load() == n);

    menu.addSectionHeader ("PITCH BEND RANGE");
    for (int n : kBendRanges)
        menu.addItem (firstBendRangeItem + n, "+/- " + juce::String (n) + " semitones", true,
                      view.processor.engineSettings().bendRange.load() == n);

    menu.addSectionHeader ("WINDOW SIZE");
    for (int p : kWindowSizes)
        menu.addItem (firstWindowSizeItem + p, juce::String (p) + "%", true, view.processor.windowScale() == p);

    menu.addSectionHeader ("SKIN");
    menu.addItem (modernSkinItem, "Modern", true, modern);
    menu.addItem (retroSkinItem, "Retro (80s)", true, ! modern);
    return menu;
}

void OptionsMenu::show (juce::Component& button)
{
    view.menus.show (build(), button, [this] (int result) { handle (result); });
}

void OptionsMenu::handle (int result)
{
    if (result == undoItem || result == redoItem)
    {
        auto& history = view.processor.history();
        if (result == undoItem)
            history.undo();
        else
            history.redo();
        view.syncKit();
    }
    else if (result == modernSkinItem || result == retroSkinItem)
    {
        saveSkin (result - modernSkinItem);
        // Choosing the skin already shown only stores it again.
        if (modern != (result == modernSkinItem) && requests.skinChanged)
            requests.skinChanged();
    }
    else if (result >= firstEngineModeItem && result <= firstEngineModeItem + 2)
        view.processor.setEngineMode (result - firstEngineModeItem);
    else if (result >= firstVoicesItem && result < firstBendRangeItem)
        view.processor.setPolyphony (result - firstVoicesItem);
    else if (result >= firstBendRangeItem && result < firstWindowSizeItem)
        view.processor.setBendRange (result - firstBendRangeItem);
    else if (result >= firstWindowSizeItem)
    {
        view.processor.setWindowScale (result - firstWindowSizeItem);
        if (requests.scaleChanged)
            requests.scaleChanged();
    }
}
} // namespace kavorex
