#pragma once

#include <atomic>

namespace kavorex
{
// The engine's settings that are not host parameters, and the wheels: written
// by the editor, the tools and (for the wheels) the audio thread's MIDI, read
// by the audio thread at the start of every block and by the editor's views.
struct EngineSettings
{
    static constexpr int kEngineModes = 3;
    static constexpr int kMinPolyphony = 1, kMaxPolyphony = 16, kDefaultPolyphony = 8;
    static constexpr int kMinBendRange = 1, kMaxBendRange = 24, kDefaultBendRange = 2;

    std::atomic<int> engineMode { 0 };
    std::atomic<int> polyphony { kDefaultPolyphony };
    std::atomic<int> bendRange { kDefaultBendRange };
    std::atomic<float> pitchWheel { 0.0f }; // -1..1
    std::atomic<float> modWheel { 0.0f };   // 0..1
};
} // namespace kavorex
