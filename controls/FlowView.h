#pragma once

#include "VizBase.h"

#include <array>

namespace kavorex
{
// One block of the signal-flow diagram, built anew for every picture.
struct FlowBlock
{
    juce::String name;
    juce::String subtitle;
    juce::Point<float> position; // top-left corner
    bool on = false;
    float level = 0.0f;
    juce::uint32 colour = 0;
};

// "SIGNAL FLOW": the voice's sources, shaping and the effects chain as ten
// blocks whose links light up and carry a travelling highlight while a signal
// passes.
class FlowView : public VizBase
{
public:
    using VizBase::VizBase;

    enum BlockId
    {
        tone,
        noise,
        click,
        ampEnv,
        noiseFilter,
        mix,
        filter,
        digital,
        fx,
        out,
        kNumBlocks
    };
    using Blocks = std::array<FlowBlock, kNumBlocks>;

    Blocks buildBlocks (juce::Rectangle<float> content) const;

    void paint (juce::Graphics&) override;

    static constexpr float kBlockHeight = 34.0f;

protected:
    void addMotion (std::vector<float>& key, double time) const override;
};
} // namespace kavorex
