#include "PresetExport.h"

#include "ProcessorSetup.h"
#include "Renderer.h"
#include "WavOutput.h"

#include <set>

namespace kavorex
{
namespace
{
struct ExportItem
{
    int index;
    juce::String category, name;
};

// Two presets may share a name; the later ones get " 2", " 3", ... so that
// every preset keeps its own file.
juce::File uniqueFile (const juce::File& folder, const juce::String& name, std::set<juce::String>& used)
{
    for (int number = 1;; ++number)
    {
        const auto candidate = folder.getChildFile ((number == 1 ? name : name + " " + juce::String (number)) + ".wav");
        if (used.insert (candidate.getFullPathName()).second)
            return candidate;
    }
}
} // namespace

bool exportAllPresets (const RenderOptions& options, std::ostream& progress, juce::String& error, bool& badInput)
{
    badInput = true;
    std::vector<ExportItem> items;
    {
        KavorexProcessor probe;
        if (! configureProcessor (probe, options, error))
            return false;
        const auto& presets = probe.presets().currentBankRef().presets;
        for (size_t i = 0; i < presets.size(); ++i)
            if (options.category.isEmpty() || presets[i].category == options.category)
                items.push_back ({ static_cast<int> (i), presets[i].category, presets[i].name });
    }

    badInput = false;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (options.exportDir);
    if (! folder.createDirectory())
    {
        error = "cannot create folder \"" + folder.getFullPathName() + "\"";
        return false;
    }

    const auto script =
        makeRenderScript ({ { 0.0, juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)) } },
                          options.automation, options.rate);
    std::set<juce::String> used;
    for (size_t n = 0; n < items.size(); ++n)
    {
        const auto& item = items[n];
        const auto categoryFolder = folder.getChildFile (safeFileName (item.category, "Uncategorised"));
        const auto target =
            uniqueFile (categoryFolder, safeFileName (item.name, "Preset " + juce::String (item.index)), used);
        if (! categoryFolder.createDirectory())
        {
            error = "cannot create folder \"" + categoryFolder.getFullPathName() + "\"";
            return false;
        }

        KavorexProcessor processor;
        if (! configureProcessor (processor, options, error, item.index))
            return false;
        // A sample starts on its hit: the limiter's look-ahead is dropped.
        const auto audio =
            renderWithProcessor (processor, options.rate, options.block, script, { options.length }, 0, true);
        if (! writeWavFile (target, audio, options.rate, options.bits, error))
            return false;

        progress << "[" << (n + 1) << "/" << items.size() << "] " << target.getRelativePathFrom (folder).toStdString()
                 << '\n'
                 << std::flush;
    }
    if (items.empty())
        progress << "no presets to export\n";
    return true;
}
} // namespace kavorex
