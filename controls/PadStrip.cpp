#include "PadStrip.h"

namespace kavorex
{
PadStrip::PadStrip (juce::AudioProcessorValueTreeState& state, juce::MidiKeyboardState& keyboardState,
                    const EngineMonitor& engineMonitor)
    : keyboard (keyboardState), monitor (engineMonitor)
{
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        auto& c = cells[static_cast<size_t> (pad)];
        c = std::make_unique<PadCell> (state, pad);
        c->onPress = [this] (int p, float velocity) {
            if (onSelect != nullptr)
                onSelect (p);
            play (p, velocity);
        };
        c->onRelease = [this] (int) { stop(); };
        c->onMenu = [this] (int p) {
            if (onMenu != nullptr)
                onMenu (p);
        };
        c->onDragOut = [this] (int p) {
            if (onDragOut != nullptr)
                onDragOut (p);
        };
        addAndMakeVisible (*c);
        seenHits[static_cast<size_t> (pad)] = monitor.padHits[pad].load();
    }
    setOpaque (false);
}

void PadStrip::resized()
{
    constexpr int rows = kNumPads / kColumns;
    const int w = getWidth(), h = getHeight();
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const int column = pad % kColumns, row = pad / kColumns;
        // Edges from whole-pixel divisions, so the cells tile the strip exactly.
        const int x0 = (w + kGap) * column / kColumns, x1 = (w + kGap) * (column + 1) / kColumns - kGap;
        const int y0 = (h + kGap) * row / rows, y1 = (h + kGap) * (row + 1) / rows - kGap;
        cell (pad).setBounds (x0, y0, juce::jmax (0, x1 - x0), juce::jmax (0, y1 - y0));
    }
}

void PadStrip::setFaces (const std::array<PadFace, kNumPads>& faces)
{
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        PadFace face = faces[static_cast<size_t> (pad)];
        face.lit = cell (pad).face().lit;
        cell (pad).setFace (face);
    }
}

void PadStrip::setLit (int pad, bool lit)
{
    PadFace face = cell (pad).face();
    face.lit = lit;
    cell (pad).setFace (face);
}

void PadStrip::tick (double now)
{
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const auto i = static_cast<size_t> (pad);
        const int hits = monitor.padHits[pad].load (std::memory_order_relaxed);
        if (hits != seenHits[i])
        {
            seenHits[i] = hits;
            flashUntil[i] = now + kFlashSeconds;
        }
        setLit (pad, now < flashUntil[i]);
    }
}

void PadStrip::play (int pad, float velocity)
{
    stop();
    const PadFace& face = cell (pad).face();
    playingNote = face.note;
    playingChannel = face.channel > 0 ? face.channel : 1;
    keyboard.noteOn (playingChannel, playingNote, velocity);
}

void PadStrip::stop()
{
    if (playingNote >= 0)
        keyboard.noteOff (playingChannel, playingNote, 0.0f);
    playingNote = -1;
}
} // namespace kavorex
