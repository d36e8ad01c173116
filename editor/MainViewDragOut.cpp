// Dragging a hit out of the editor: the sound's hit is rendered into an audio
// file off the message thread, and the file is handed to the desktop's drag
// and drop, so it lands on a host's track or in a file manager.

#include "MainView.h"

#include "../plugin/KavorexProcessor.h"

HitSpec MainView::hitSpecFor (int pad, juce::String& soundName) const
{
    HitSpec spec;
    const auto& kit = processor.kit();
    if (pad >= 0 && kit.kitMode())
    {
        const PadSettings settings = kit.pad (pad);
        spec.pad = pad;
        spec.note = settings.note;
        spec.channel = settings.channel > 0 ? settings.channel : 1;
        // A pad on an output the host has not switched on sounds on Main, with the master effects.
        spec.output = processor.isOutputEnabled (settings.output) ? settings.output : 0;
        soundName = kit.padName (pad);
    }
    else
    {
        soundName = processor.presets().getCurrentPresetName();
    }
    // The host's rate, so the file drops into the project without conversion.
    if (processor.getSampleRate() > 0.0)
        spec.rate = juce::roundToInt (processor.getSampleRate());
    return spec;
}

void MainView::dragOutHit (int pad)
{
    juce::String name;
    const HitSpec spec = hitSpecFor (pad, name);
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // The same sound dragged again is the same file: no render, no new file.
    const auto key = juce::String (state.toBase64Encoding().hashCode64()) + "/" + juce::String (spec.pad) + "/"
                     + juce::String (spec.note) + "/" + juce::String (spec.channel) + "/" + juce::String (spec.output)
                     + "/" + juce::String (spec.rate);
    if (const auto found = renderedHits.find (key); found != renderedHits.end() && found->second.existsAsFile())
    {
        hitRendered (found->second, {});
        return;
    }
    if (hitRenderer.isRendering())
        return; // one at a time: the pointer is already carrying the last one

    juce::Component::SafePointer<MainView> safe (this);
    hitRenderer.start (state, spec, HitRenderer::freeRenderFile (name),
                       [safe, key] (const juce::File& file, const juce::String& error) {
                           if (safe == nullptr)
                               return;
                           if (error.isEmpty())
                               safe->renderedHits[key] = file;
                           safe->hitRendered (file, error);
                       });
}

void MainView::hitRendered (const juce::File& file, const juce::String& error)
{
    if (error.isNotEmpty())
    {
        showWarning ("The hit could not be rendered: " + error);
        return;
    }
    lastHitFile = file;
    // The drag goes on only while the button that started it is still down.
    if (juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
        juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, this);
}
