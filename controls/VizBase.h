#pragma once

#include "../params/PadParams.h"
#include "../params/ParamTable.h"
#include "LiveSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace kavorex
{
// The common ground of the Modern skin's three live panels: the frame and
// title, noticing new hits, and signal levels that jump up at once and fall
// back smoothly over the 30 Hz ticks.
//
// A tick repaints only when the picture would change. Each view describes
// everything its paint reads (parameters, engine mode, the latest hit, and
// what moves: playheads, levels as far as a pixel shows them, animation) as a
// list of numbers; equal lists mean identical pictures, so once a sound has
// died away the views cost nothing but this comparison.
class VizBase : public juce::Component
{
public:
    explicit VizBase (const LiveSource& source);

    // Called by the main view's timer.
    void tick();

    // Shows the sound of a kit pad (0: the instrument's own sound): the sound
    // rows are read from that pad's parameters, the master rows stay.
    void showPad (const juce::AudioProcessorValueTreeState& parameters, int pad);

    // Draws the panel and its title; returns the area left for the content.
    juce::Rectangle<float> paintFrame (juce::Graphics&, const juce::String& title) const;
    juce::Rectangle<float> contentArea() const;

    // Seconds on the library's high-resolution clock.
    static double now();

    enum Source
    {
        tone,
        click,
        noise,
        voice
    };

    const EngineMonitor& monitor;
    double triggerTime = -10.0; // before any possible hit
    int lastTriggerCount = 0;
    float sourceLevels[4] {};
    float outputLevel = 0.0f;

    static constexpr float kLevelFall = 0.82f; // per tick

    // Fixed colours of the panels, the same as the section accents.
    static constexpr juce::uint32 teal = 0xff35d0ba, blue = 0xff4fa8ff, yellow = 0xffffd45c, orange = 0xffffa04a,
                                  violet = 0xff8f84ff, pink = 0xffff5f8f, grey = 0xff5b626d;

    // The raw values of all parameters, as a paint reads them.
    void readParams (float (&values)[kNumParams]) const;

protected:
    float param (int index) const;
    int engineMode() const;
    // A choice parameter's current option by name (the signal-flow view's short names when asked).
    juce::String optionName (int index, bool shortName = false) const;

    // Appends to the picture key what the view draws beyond the parameters, the
    // engine mode and the time of the latest hit, as of the given time.
    virtual void addMotion (std::vector<float>& key, double time) const = 0;

    // An alpha as the colour will carry it: a byte, so the key changes exactly
    // when the drawn colour does.
    static float alphaByte (float alpha) noexcept;

private:
    void buildKey (std::vector<float>& key, double time) const;

    const EngineSettings& settings;
    // The parameters' values as the host and the editor set them (null for none).
    std::atomic<float>* values[kNumParams] {};
    std::vector<float> shownKey, nextKey;
};
} // namespace kavorex
