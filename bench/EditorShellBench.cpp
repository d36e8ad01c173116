// The editor's whole main view on the message thread: opening the editor
// (building every control of a skin), painting the whole view into an image at
// 100 % scale (the first time, with the background drawn, and again, with the
// background copied from where it is kept), and one 30 Hz tick of an idle open view.
// Run: build/bench/kavorex_bench --benchmark_filter=Report_1[2-5]

#include "BenchEnvironment.h"
#include "plugin/KavorexProcessor.h"
#include "io/Settings.h"
#include "editor/KavorexEditor.h"
#include "editor/MainView.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kavorex
{
namespace
{
// state.range (0): 1 Modern, 0 Retro (80s).
void Report_12_OpenEditor (benchmark::State& state)
{
    ensureBenchEnvironment();
    saveSkin (state.range (0) == 1 ? 0 : 1);
    KavorexProcessor processor;
    for (auto _ : state)
    {
        KavorexEditor editor (processor);
        benchmark::DoNotOptimize (editor.view.get());
    }
    state.SetLabel (state.range (0) == 1 ? "Modern" : "Retro (80s)");
}

// state.range (1): 1 the first paint of a view, 0 a repaint.
void Report_13_PaintWholeView (benchmark::State& state)
{
    ensureBenchEnvironment();
    KavorexProcessor processor;
    MainView view (processor, state.range (0) == 1);
    view.setVisible (true);
    const bool firstPaint = state.range (1) == 1;
    juce::Image image (juce::Image::ARGB, MainView::kBaseWidth, MainView::kBaseHeight, true);
    for (auto _ : state)
    {
        if (firstPaint)
            view.backdrop.repaint();
        juce::Graphics g (image);
        view.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
    state.SetLabel (std::string (state.range (0) == 1 ? "Modern" : "Retro (80s)")
                    + (firstPaint ? ", first paint" : ", repaint"));
}

void Report_14_IdleViewTick (benchmark::State& state)
{
    ensureBenchEnvironment();
    KavorexProcessor processor;
    MainView view (processor, state.range (0) == 1);
    view.timerCallback(); // the views settle on their first picture
    for (auto _ : state)
        view.timerCallback();
    state.SetLabel (state.range (0) == 1 ? "Modern" : "Retro (80s)");
}
} // namespace

BENCHMARK (Report_12_OpenEditor)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_13_PaintWholeView)->ArgsProduct ({ { 1, 0 }, { 1, 0 } })->Unit (benchmark::kMillisecond);
BENCHMARK (Report_14_IdleViewTick)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
} // namespace kavorex
