#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace kavorex
{
// Counts the repaint requests a component makes. The library hands every
// repaint of a visible component to its cached image first, so one installed
// here sees them all without a window. The component owns the counter.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static RepaintCounter& attachTo (juce::Component& component)
    {
        auto* counter = new RepaintCounter (component);
        component.setCachedComponentImage (counter);
        counter->requests = 0; // installing it repaints once
        return *counter;
    }

    void paint (juce::Graphics& g) override { component.paint (g); }
    bool invalidateAll() override { return ++requests, false; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++requests, false; }
    void releaseResources() override {}

    int takeCount() { return std::exchange (requests, 0); }

private:
    explicit RepaintCounter (juce::Component& c) : component (c) {}

    juce::Component& component;
    int requests = 0;
};
} // namespace kavorex
