#pragma once

// Renders one factory record through the integer engine and its effects chain,
// the way the plug-in plays it: defaults of every parameter, then the record's
// overrides, master volume 0 dB, one note held for a while and then released.

#include "presets/FactoryPresetTable.h"

#include <vector>

namespace kavorex
{
struct BankRenderSettings
{
    double sampleRate = 48000.0;
    int note = 60;
    int velocity = 100;
    double holdMs = 1000.0;  // note-off after this (matters only for "Gate" sounds)
    double maxSeconds = 6.0; // longest render
};

struct RenderedSound
{
    std::vector<float> left, right;
};

// Stops early once no voice is left and the output has been silent for a while.
RenderedSound renderFactoryRecord (const FactoryPresetRecord& record, const BankRenderSettings& settings = {});
} // namespace kavorex
