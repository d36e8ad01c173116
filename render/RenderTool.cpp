#include "RenderTool.h"

#include "KitRender.h"
#include "Listings.h"
#include "PresetExport.h"
#include "ProcessorSetup.h"
#include "RenderOptions.h"
#include "RenderScript.h"
#include "Renderer.h"
#include "WavOutput.h"

namespace kavorex
{
namespace
{
int report (std::ostream& err, const juce::String& message, int status)
{
    err << "kavorex-render: " << message.toStdString() << '\n';
    if (status == kStatusBadInput)
        err << "(kavorex-render --help lists the options)\n";
    return status;
}

// The output must go to a file in an existing folder; checked before the render
// so that a typing mistake costs nothing.
bool checkOutputPath (const juce::File& output, juce::String& error)
{
    if (output.isDirectory())
        error = "output \"" + output.getFullPathName() + "\" is a folder";
    else if (! output.getParentDirectory().isDirectory())
        error = "output folder \"" + output.getParentDirectory().getFullPathName() + "\" does not exist";
    return error.isEmpty();
}
} // namespace

int runRenderTool (const juce::StringArray& args, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseCommandLine (args);
    if (parsed.error.isNotEmpty())
        return report (err, parsed.error, kStatusBadInput);
    const auto& options = parsed.options;
    if (options.help)
    {
        out << usageText().toStdString();
        return kStatusOk;
    }

    juce::String error;
    if (options.exportDir.isNotEmpty())
    {
        bool badInput = false;
        if (! exportAllPresets (options, out, error, badInput))
            return report (err, error, badInput ? kStatusBadInput : kStatusFailed);
        return kStatusOk;
    }

    if (options.exportKitDir.isNotEmpty() || options.exportH2DrumkitDir.isNotEmpty() || options.stemsDir.isNotEmpty())
    {
        bool badInput = false;
        const bool done = options.exportKitDir.isNotEmpty()         ? exportKit (options, out, error, badInput)
                          : options.exportH2DrumkitDir.isNotEmpty() ? exportH2Drumkit (options, out, error, badInput)
                                                                    : writeStems (options, out, error, badInput);
        if (! done)
            return report (err, error, badInput ? kStatusBadInput : kStatusFailed);
        return kStatusOk;
    }

    KavorexProcessor processor;
    std::vector<TimedMidi> events;
    const auto output = options.output.isEmpty()
                            ? juce::File()
                            : juce::File::getCurrentWorkingDirectory().getChildFile (options.output);
    if (! configureProcessor (processor, options, error) || ! collectEvents (options, events, error)
        || (output != juce::File() && ! checkOutputPath (output, error)))
        return report (err, error, kStatusBadInput);

    if (options.printParams)
        printParameters (processor, out);
    if (options.listPresets)
        listPresets (processor, options.category, out);
    if (output == juce::File())
        return kStatusOk;

    const auto script = makeRenderScript (events, options.automation, options.rate);
    const auto audio =
        renderWithProcessor (processor, options.rate, options.block, script, { options.length }, 0, options.onTheGrid);
    if (! writeWavFile (output, audio, options.rate, options.bits, error))
        return report (err, error, kStatusFailed);
    return kStatusOk;
}
} // namespace kavorex
