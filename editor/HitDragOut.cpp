#include "HitDragOut.h"

#include "ViewDialogs.h"

#include "../plugin/KavorexProcessor.h"

namespace kavorex
{
HitSpec HitDragOut::specFor (int pad, juce::String& soundName) const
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

void HitDragOut::dragOut (int pad)
{
    juce::String name;
    const HitSpec spec = specFor (pad, name);
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // The same sound dragged again is the same file: no render, no new file.
    const auto key = juce::String (state.toBase64Encoding().hashCode64()) + "/" + juce::String (spec.pad) + "/"
                     + juce::String (spec.note) + "/" + juce::String (spec.channel) + "/" + juce::String (spec.output)
                     + "/" + juce::String (spec.rate);
    if (const auto found = renderedHits.find (key); found != renderedHits.end() && found->second.existsAsFile())
    {
        rendered (found->second, {});
        return;
    }
    if (renderer.isRendering())
        return; // one at a time: the pointer is already carrying the last one

    juce::Component::SafePointer<juce::Component> safe (&source);
    renderer.start (state, spec, HitRenderer::freeRenderFile (name),
                    [this, safe, key] (const juce::File& file, const juce::String& error) {
                        if (safe == nullptr)
                            return;
                        if (error.isEmpty())
                            renderedHits[key] = file;
                        rendered (file, error);
                    });
}

void HitDragOut::rendered (const juce::File& file, const juce::String& error)
{
    if (error.isNotEmpty())
    {
        ViewDialogs::showWarning ("The hit could not be rendered: " + error);
        return;
    }
    lastHitFile = file;
    // The drag goes on only while the button that started it is still down.
    if (juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
        juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, &source);
}
} // namespace kavorex
