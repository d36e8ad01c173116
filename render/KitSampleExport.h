#pragma once

#include "params/PadSettings.h"
#include "plugin/KavorexProcessor.h"

#include <atomic>
#include <functional>
#include <memory>

namespace kavorex
{

// A kit's pads as samples: every pad's hit, alone and dry, at five velocities,
// and a file that maps them for another program. Written into a hidden
// staging folder and moved into place only when complete, so that a failed or
// cancelled export leaves nothing half written.
enum class KitExportFormat
{
    Sfz,            // DIR/<NN_name>/<NN_name>_v<velocity>.wav and DIR/<kit name>.sfz
    HydrogenDrumkit // DIR/<kit name>/drumkit.xml with its WAVs, and DIR/<kit name>.h2drumkit
};

// The velocities every pad is rendered at; each covers the velocities above the one before.
inline constexpr int kExportVelocities[] = { 25, 51, 76, 102, 127 };
inline constexpr int kNumExportVelocities = static_cast<int> (std::size (kExportVelocities));

// What the export needs to know of the kit besides its sounds.
struct KitExportLayout
{
    juce::String kitName; // as the kit holds it; empty for a kit without one
    PadSettings pads[kNumPads];
    juce::String padNames[kNumPads];

    static KitExportLayout of (const KavorexProcessor& processor);
};

struct KitExportHooks
{
    // A processor that renders `pad` alone on Out 2 while every pad sounds (see isolatePadForExport).
    std::function<std::unique_ptr<KavorexProcessor> (int pad)> makeProcessor;
    // Where a used processor goes; destroyed at once when empty.
    std::function<void (std::unique_ptr<KavorexProcessor>)> disposeProcessor;
    // A file written, by its path inside the export folder.
    std::function<void (const juce::String& line)> note;
    // Steps done of all the steps.
    std::function<void (int done, int total)> progress;
    // Asked between hits; true stops the export and removes what it wrote.
    const std::atomic<bool>* cancel = nullptr;
};

struct KitExportRequest
{
    KitExportFormat format = KitExportFormat::Sfz;
    KitExportLayout layout;
    juce::File folder; // DIR
    int rate = 48000, block = 512, bits = 32;
};

enum class KitExportResult
{
    Done,
    Cancelled,
    Failed
};

// Runs the export on the calling thread (hooks called there too).
KitExportResult exportKitSamples (const KitExportRequest& request, const KitExportHooks& hooks, juce::String& error);

// Mute and solo off (an export holds every pad), and only `pad` on an output
// of its own (Out 2): the others all play on Main, so nothing else reaches it.
void isolatePadForExport (KavorexProcessor& processor, int pad);
constexpr int kExportSoloOutput = 1; // Out 2

// The file and folder names of a pad: "<NN>_<name>" with spaces as '_'.
juce::String padSampleLabel (const KitExportLayout& layout, int pad);
// The name an export gives the kit's files and folders.
juce::String kitFileLabel (const KitExportLayout& layout);
} // namespace kavorex
