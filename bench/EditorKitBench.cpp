// The editor in kit mode: switching the selected pad (every sound control and
// view rebound to the pad's parameters, then the whole view painted), and one
// pad's light coming on for a hit (the strip's tick and the repaint of that pad).
// Run: build/bench/kavorex_bench --benchmark_filter=Report_2[23]

#include "BenchEnvironment.h"
#include "editor/MainView.h"
#include "plugin/KavorexProcessor.h"

#include <benchmark/benchmark.h>

namespace kavorex
{
namespace
{
// A factory kit in a whole view; state.range (0): 1 Modern, 0 Retro (80s).
struct KitViewRig
{
    explicit KitViewRig (const benchmark::State& state) : modern (state.range (0) == 1)
    {
        processor.loadFactoryKit (0);
        view.setVisible (true);
        view.syncKit();
    }

    KavorexProcessor processor;
    bool modern;
    MainView view { processor, modern };
};

void Report_22_SelectPad (benchmark::State& state)
{
    ensureBenchEnvironment();
    KitViewRig rig (state);
    auto& [processor, modern, view] = rig;
    juce::Image image (juce::Image::ARGB, MainView::kBaseWidth, MainView::kBaseHeight, true);
    int pad = 0;
    for (auto _ : state)
    {
        pad = (pad + 5) % kNumPads;
        processor.selectPad (pad);
        view.syncKit();
        juce::Graphics g (image);
        view.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
    state.SetLabel (modern ? "Modern, rebind and whole view" : "Retro (80s), rebind and whole view");
}

void Report_23_PadLightOnAHit (benchmark::State& state)
{
    ensureBenchEnvironment();
    KitViewRig rig (state);
    auto& [processor, modern, view] = rig;
    auto& cell = view.padStrip.cell (4);
    juce::Image image (juce::Image::ARGB, cell.getWidth(), cell.getHeight(), true);
    // Stands in for the audio thread, which counts the pad's hits.
    auto& hits = const_cast<EngineMonitor&> (processor.monitor()).padHits[4];
    double now = 1000.0;
    for (auto _ : state)
    {
        hits.fetch_add (1);
        view.padStrip.tick (now);
        juce::Graphics g (image);
        cell.paintEntireComponent (g, true);
        now += 1.0; // each hit's flash is over by the next
        benchmark::ClobberMemory();
    }
    state.SetLabel (modern ? "Modern, one pad" : "Retro (80s), one pad");
}
} // namespace

BENCHMARK (Report_22_SelectPad)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_23_PadLightOnAHit)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
} // namespace kavorex
