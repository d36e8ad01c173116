// The graph's pointer input: dragging nodes, the wheel on the selected band's Q,
// double-clicks. Every write reaches the host inside a change gesture.

#include "EqBands.h"
#include "EqControls.h"
#include "EqGraph.h"
#include "ParamAccess.h"

#include <cmath>

namespace kavorex
{
namespace
{
constexpr float kHitRadius = 14.0f;
constexpr float kMaxDragGain = 18.0f;
constexpr float kMinQ = 0.2f, kMaxQ = 12.0f;
constexpr float kQStepPerNotch = 1.15f; // raised to 4 x deltaY: one notch of 0.125 is x 1.0724
} // namespace

void EqGraph::mouseDown (const juce::MouseEvent& e)
{
    dragBand = -1;
    float best = kHitRadius;
    for (int k = 0; k < kNumEqBands; ++k)
    {
        const float d = bandPosition (k).getDistanceFrom (e.position);
        if (d < best)
        {
            dragBand = k;
            best = d;
        }
    }
    if (dragBand < 0)
        return;

    if (controls != nullptr)
        controls->selectBand (dragBand);
    const EqBand& band = eqBands[dragBand];
    ParamAccess::beginGesture (state, band.freqParam);
    if (band.gainParam >= 0)
        ParamAccess::beginGesture (state, band.gainParam);
}

void EqGraph::mouseDrag (const juce::MouseEvent& e)
{
    if (dragBand < 0)
        return;
    const EqBand& band = eqBands[dragBand];
    const ParamSpec& freq = kParamSpecs[band.freqParam];
    ParamAccess::set (state, band.freqParam, juce::jlimit (freq.min, freq.max, xToFreq (e.position.x)));
    if (band.gainParam >= 0)
        ParamAccess::set (state, band.gainParam, juce::jlimit (-kMaxDragGain, kMaxDragGain, yToGain (e.position.y)));
}

void EqGraph::mouseUp (const juce::MouseEvent&)
{
    if (dragBand < 0)
        return;
    const EqBand& band = eqBands[dragBand];
    ParamAccess::endGesture (state, band.freqParam);
    if (band.gainParam >= 0)
        ParamAccess::endGesture (state, band.gainParam);
    dragBand = -1;
}

// The first band in order within reach wins, not the nearest: a double-click on
// overlapping nodes acts on the lower band.
void EqGraph::mouseDoubleClick (const juce::MouseEvent& e)
{
    for (int k = 0; k < kNumEqBands; ++k)
    {
        if (bandPosition (k).getDistanceFrom (e.position) >= kHitRadius)
            continue;
        const EqBand& band = eqBands[k];
        if (band.gainParam >= 0)
            ParamAccess::setAsGesture (state, band.gainParam, 0.0f);
        else
            ParamAccess::setAsGesture (state, band.slopeParam, raw (band.slopeParam) > 0.5f ? 0.0f : 1.0f);
        return;
    }
}

// The wheel turns the selected band's Q wherever the pointer is, so the Q of a
// band can be set without hitting its node.
void EqGraph::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const int selected = selectedBand();
    if (selected < 0)
        return;
    const EqBand& band = eqBandFor (selected);
    if (band.qParam < 0)
        return;
    const float q = raw (band.qParam) * std::pow (kQStepPerNotch, 4.0f * wheel.deltaY);
    ParamAccess::setAsGesture (state, band.qParam, juce::jlimit (kMinQ, kMaxQ, q));
}
} // namespace kavorex
