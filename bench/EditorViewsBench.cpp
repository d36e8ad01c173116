// The editor's live displays on the message thread: one 30 Hz tick of the
// three views of the Modern skin (the update and, for each view that asked
// for it, its paint into an image at 100 % scale) while a sound plays and
// once it has died away, and one repaint of the equalizer graph.
// Run: build/bench/kavorex_bench --benchmark_filter=Report

#include "BenchEnvironment.h"
#include "controls/EnvelopeView.h"
#include "controls/EqControls.h"
#include "controls/EqGraph.h"
#include "controls/FilterView.h"
#include "controls/FlowView.h"
#include "editor/LiveSourceOf.h"
#include "plugin/KavorexProcessor.h"
#include "skin/LookAndFeelModern.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kavorex
{
namespace
{
// Stands in for the window: remembers that a repaint was asked for.
class RepaintFlag : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return asked = true, false; }
    bool invalidate (const juce::Rectangle<int>&) override { return asked = true, false; }
    void releaseResources() override {}

    bool asked = false;
};

struct ViewsOnScreen
{
    ViewsOnScreen()
    {
        processor.prepareToPlay (48000.0, 256);
        root.setLookAndFeel (&look);
        place (envelope, { 12, 58, 560, 214 });
        place (filter, { 580, 58, 300, 214 });
        place (flow, { 888, 58, 340, 214 });
    }
    ~ViewsOnScreen() { root.setLookAndFeel (nullptr); }

    void place (VizBase& view, juce::Rectangle<int> bounds)
    {
        root.addAndMakeVisible (view);
        view.setBounds (bounds);
        auto* flag = new RepaintFlag();
        view.setCachedComponentImage (flag);
        flags.push_back (flag);
        images.emplace_back (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
    }

    void hit()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);
        processor.processBlock (buffer, midi);
    }

    // What the main view's timer and the window then do.
    void tick()
    {
        VizBase* views[] = { &envelope, &filter, &flow };
        for (size_t i = 0; i < 3; ++i)
        {
            views[i]->tick();
            if (flags[i]->asked)
            {
                flags[i]->asked = false;
                juce::Graphics g (images[i]);
                views[i]->paintEntireComponent (g, true);
            }
        }
    }

    KavorexProcessor processor;
    LookAndFeelModern look;
    juce::Component root;
    EnvelopeView envelope { liveSourceOf (processor) };
    FilterView filter { liveSourceOf (processor) };
    FlowView flow { liveSourceOf (processor) };
    std::vector<RepaintFlag*> flags; // owned by the views
    std::vector<juce::Image> images;
};

void Report_9_ViewsTickWhilePlaying (benchmark::State& state)
{
    ensureBenchEnvironment();
    ViewsOnScreen screen;
    screen.hit();
    auto& monitor = screen.processor.engineForTesting().monitorForTesting();
    bool odd = false;
    for (auto _ : state)
    {
        // A sound in full swing: fresh peaks that move, so every view paints, and
        // a playhead halfway across.
        odd = ! odd;
        monitor.peakTone = 0.6f;
        monitor.peakNoise = odd ? 0.3f : 0.4f;
        monitor.peakClick = 0.2f;
        monitor.peakVoice = 0.7f;
        monitor.outputPeak = 0.5f;
        for (VizBase* v : { static_cast<VizBase*> (&screen.envelope), static_cast<VizBase*> (&screen.filter) })
            v->triggerTime = VizBase::now() - 0.15;
        screen.tick();
    }
}

void Report_10_ViewsTickIdle (benchmark::State& state)
{
    ensureBenchEnvironment();
    ViewsOnScreen screen;
    for (int i = 0; i < 200; ++i)
        screen.tick();
    for (auto _ : state)
        screen.tick();
}

void Report_11_EqGraphRepaint (benchmark::State& state)
{
    ensureBenchEnvironment();
    KavorexProcessor processor;
    LookAndFeelModern look;
    juce::Component root;
    root.setLookAndFeel (&look);
    EqControls controls (processor.parameters());
    EqGraph graph (processor.parameters(), &controls);
    root.addAndMakeVisible (graph);
    graph.setBounds (0, 0, 470, 190);
    juce::Image image (juce::Image::ARGB, 470, 190, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        graph.paintEntireComponent (g, true);
    }
    root.setLookAndFeel (nullptr);
}
} // namespace

BENCHMARK (Report_9_ViewsTickWhilePlaying)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_10_ViewsTickIdle)->Unit (benchmark::kMicrosecond);
BENCHMARK (Report_11_EqGraphRepaint)->Unit (benchmark::kMillisecond);
} // namespace kavorex
