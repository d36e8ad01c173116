// The view following the kit: the pad strip, the pad the controls edit, the
// HIT pad's note and the preset bar's sound name.

#include "MainView.h"

#include "../controls/Choice.h"
#include "../controls/Knob.h"
#include "../plugin/KavorexProcessor.h"

namespace kavorex
{
void MainView::connectPadStrip()
{
    padStrip.onSelect = [this] (int pad) {
        processor.selectPad (pad);
        syncKit();
    };
    padStrip.onMenu = [this] (int pad) { padMenu.show (pad, padStrip.cell (pad)); };
    padStrip.onDragOut = [this] (int pad) { hitDrag.dragOut (pad); };
    hexPad.onDragOut = [this] { hitDrag.dragOut (processor.kit().kitMode() ? processor.kit().selectedPad() : -1); };
    padsTab.setClickingTogglesState (false);
    keysTab.setClickingTogglesState (false);
    padsTab.setTooltip ("The kit's pads: click to play and edit, right-click for the pad menu");
    keysTab.setTooltip ("The keyboard: play the pads by their notes");
    padsTab.onClick = [this] { showKeysInKitMode (false); };
    keysTab.onClick = [this] { showKeysInKitMode (true); };
}

void MainView::showKeysInKitMode (bool keys)
{
    if (keys == keysInKitMode)
        return;
    keysInKitMode = keys;
    placeBottomStrip();
}

std::array<PadFace, kNumPads> MainView::padFaces() const
{
    const auto& kit = processor.kit();
    std::array<PadFace, kNumPads> faces;
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const PadSettings settings = kit.pad (pad);
        auto& face = faces[static_cast<size_t> (pad)];
        face.name = kit.padName (pad);
        face.note = settings.note;
        face.channel = settings.channel;
        face.output = settings.output;
        face.outputOff = ! processor.isOutputEnabled (settings.output);
        face.outputWaits = settings.output > 0 && processor.outputsWaitForSeparateSetting();
        face.selected = pad == kit.selectedPad();
        face.learning = pad == processor.padLearningNote();
    }
    return faces;
}

void MainView::syncKit()
{
    const auto& kit = processor.kit();
    const bool kitOn = kit.kitMode();
    if (kitOn != shownKitMode)
    {
        shownKitMode = kitOn;
        placeBottomStrip();
        backdrop.repaint(); // the frame behind the strip
        if (! kitOn)
            presetBar.refresh();
    }

    // A pad chosen by the host or a restored state waits until no control is being dragged.
    const int pad = kitOn ? kit.selectedPad() : 0;
    if (pad != boundPad && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        showPad (pad);

    const PadSettings settings = kit.pad (boundPad);
    hexPad.note = kitOn ? settings.note : HexPad::kNote;
    hexPad.channel = kitOn && settings.channel > 0 ? settings.channel : HexPad::kChannel;

    if (kitOn)
    {
        padStrip.setFaces (padFaces());
        presetBar.showPadName();
        if (const auto name = kitMenu.shownKitName(); name != paintedKitName)
        {
            paintedKitName = name;
            backdrop.repaint (kitNameArea());
        }
        presetBar.showStar();
    }
}

void MainView::showPad (int pad)
{
    boundPad = juce::jlimit (0, kNumPads - 1, pad);
    auto& state = processor.parameters();
    auto idOf = [this] (int row) { return juce::String (hostParamSpec (padSoundParam (boundPad, row)).id); };
    for (auto* control : soundKnobs)
        control->bindTo (state, idOf (control->paramIndex));
    for (auto [control, row] : soundChoices)
        control->bindTo (state, idOf (row));
    if (isModern)
        for (auto* viz : { static_cast<VizBase*> (envelopeView.get()), static_cast<VizBase*> (filterView.get()),
                           static_cast<VizBase*> (flowView.get()) })
            viz->showPad (state, boundPad);
    presetBar.showPadName();
}
} // namespace kavorex
