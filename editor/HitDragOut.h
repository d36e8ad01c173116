#pragma once

#include "../render/HitRender.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace kavorex
{
class KavorexProcessor;

// Dragging a hit out of the editor: the pad's hit (kit on) or the sound's (kit
// off, pad -1) is rendered into the Renders folder off the message thread, and
// the file is handed to the desktop's drag and drop, so it lands on a host's
// track or in a file manager.
class HitDragOut
{
public:
    HitDragOut (KavorexProcessor& processor, juce::Component& source) : processor (processor), source (source) {}

    void dragOut (int pad);
    HitSpec specFor (int pad, juce::String& soundName) const;

    HitRenderer renderer;
    juce::File lastHitFile; // the file of the latest drag

private:
    void rendered (const juce::File& file, const juce::String& error);

    KavorexProcessor& processor;
    juce::Component& source;                         // the view, where the drag starts
    std::map<juce::String, juce::File> renderedHits; // by the sound and spec rendered
};
} // namespace kavorex
