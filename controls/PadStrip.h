#pragma once

#include "PadCell.h"

#include "../params/PadParams.h"
#include "../synth/EngineMonitor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace kavorex
{
// A kit's sixteen pads in two rows of eight, where the keyboard is when the
// kit is off. Clicking a pad selects it and plays it through the keyboard
// state (louder nearer the centre); each pad's light flashes on every hit the
// engine reports for it, however short.
class PadStrip : public juce::Component
{
public:
    PadStrip (juce::AudioProcessorValueTreeState& state, juce::MidiKeyboardState& keyboardState,
              const EngineMonitor& monitor);

    static constexpr int kColumns = 8;
    static constexpr int kGap = 4;
    static constexpr double kFlashSeconds = 0.12; // long enough to see on a 30 Hz tick

    // The faces the editor wants shown (lights are the strip's own); repaints only the pads that change.
    void setFaces (const std::array<PadFace, kNumPads>& faces);
    // Called by the editor's timer: lights up the pads hit since the last tick
    // and puts out those whose flash is over.
    void tick (double nowSeconds);

    PadCell& cell (int pad) { return *cells[static_cast<size_t> (pad)]; }

    std::function<void (int pad)> onSelect, onMenu, onDragOut;

    void resized() override;

private:
    juce::MidiKeyboardState& keyboard;
    const EngineMonitor& monitor;
    std::array<std::unique_ptr<PadCell>, kNumPads> cells;
    std::array<int, kNumPads> seenHits {};
    std::array<double, kNumPads> flashUntil {};
    int playingNote = -1, playingChannel = 1;

    void play (int pad, float velocity);
    void stop();
    void setLit (int pad, bool lit);
};
} // namespace kavorex
