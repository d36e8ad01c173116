#include "KitRender.h"

#include "KitSampleExport.h"
#include "PresetExport.h"
#include "ProcessorSetup.h"
#include "RenderScript.h"
#include "Renderer.h"
#include "WavOutput.h"

namespace kavorex
{
namespace
{
constexpr int kSoloOutput = kExportSoloOutput; // Out 2: the pad being rendered alone

// Mute and solo are switches for auditioning: an export holds every pad's
// sound whatever they say, and the mix of the stems plays every pad too, so
// that it holds every stem.
void ignoreMuteAndSolo (KavorexProcessor& processor)
{
    for (int pad = 0; pad < kNumPads; ++pad)
        for (const int index : { padMuteParam (pad), padSoloParam (pad) })
            applyAssignment (processor, { { index, EngineSetting::None }, 0.0f });
}

// A processor set up as the options say, every pad sounding, with only `pad`
// on an output of its own: the others all play on Main, so that nothing else
// reaches that output.
bool configureSoloPad (KavorexProcessor& processor, const RenderOptions& options, int pad, juce::String& error)
{
    if (! configureProcessor (processor, options, error))
        return false;
    isolatePadForExport (processor, pad);
    return true;
}

bool makeFolder (const juce::File& folder, juce::String& error)
{
    if (folder.createDirectory())
        return true;
    error = "cannot create folder \"" + folder.getFullPathName() + "\"";
    return false;
}

juce::String padLabel (const KavorexProcessor& processor, int pad, const char* gap)
{
    const auto number = juce::String (pad + 1).paddedLeft ('0', 2);
    return safeFileName (number + gap + processor.kit().padName (pad), number);
}

bool switchIsOn (const KavorexProcessor& processor, int hostIndex)
{
    return processor.parameters().getRawParameterValue (hostParamSpec (hostIndex).id)->load() > 0.5f;
}

// Says which pads the kit's mute and solo would have silenced, since the
// export renders them all the same.
void reportIgnoredMutes (const KavorexProcessor& processor, std::ostream& progress)
{
    bool anySolo = false;
    for (int pad = 0; pad < kNumPads; ++pad)
        anySolo = anySolo || switchIsOn (processor, padSoloParam (pad));
    juce::StringArray silenced;
    for (int pad = 0; pad < kNumPads; ++pad)
        if (switchIsOn (processor, padMuteParam (pad)) || (anySolo && ! switchIsOn (processor, padSoloParam (pad))))
            silenced.add (juce::String (pad + 1));
    if (! silenced.isEmpty())
        progress << "mute and solo ignored: pad" << (silenced.size() > 1 ? "s " : " ") << silenced.joinIntoString (", ")
                 << " rendered all the same\n"
                 << std::flush;
}

bool exportSamples (const RenderOptions& options, KitExportFormat format, const juce::String& dir,
                    std::ostream& progress, juce::String& error, bool& badInput)
{
    badInput = true;
    KavorexProcessor probe;
    if (! configureProcessor (probe, options, error))
        return false;
    reportIgnoredMutes (probe, progress);

    badInput = false;
    KitExportRequest request;
    request.format = format;
    request.layout = KitExportLayout::of (probe);
    request.folder = juce::File::getCurrentWorkingDirectory().getChildFile (dir);
    request.rate = options.rate;
    request.block = options.block;
    request.bits = options.bits;

    KitExportHooks hooks;
    juce::String setupError;
    hooks.makeProcessor = [&] (int pad) {
        auto processor = std::make_unique<KavorexProcessor>();
        if (! configureSoloPad (*processor, options, pad, setupError))
            return std::unique_ptr<KavorexProcessor>();
        return processor;
    };
    hooks.note = [&progress] (const juce::String& line) { progress << line << '\n' << std::flush; };
    if (exportKitSamples (request, hooks, error) == KitExportResult::Done)
        return true;
    if (setupError.isNotEmpty())
        error = setupError;
    return false;
}
} // namespace

bool writeStems (const RenderOptions& options, std::ostream& progress, juce::String& error, bool& badInput)
{
    badInput = true;
    std::vector<TimedMidi> events;
    KavorexProcessor mix;
    if (! configureProcessor (mix, options, error) || ! collectEvents (options, events, error))
        return false;
    reportIgnoredMutes (mix, progress);
    ignoreMuteAndSolo (mix);

    badInput = false;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (options.stemsDir);
    if (! makeFolder (folder, error))
        return false;
    const auto script = makeRenderScript (events, options.automation, options.rate);
    // The mix without the limiter's look-ahead, so that it lines up with the dry stems.
    const auto mixAudio = renderWithProcessor (mix, options.rate, options.block, script, { options.length }, 0, true);
    if (! writeWavFile (folder.getChildFile ("Main.wav"), mixAudio, options.rate, options.bits, error))
        return false;
    progress << "Main.wav\n" << std::flush;

    // Every stem as long as the mix, so that they line up in an arrangement.
    const RenderLength sameLength { mixAudio.getNumSamples() / static_cast<double> (options.rate) };
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        KavorexProcessor processor;
        if (! configureSoloPad (processor, options, pad, error))
            return false;
        const auto audio =
            renderWithProcessor (processor, options.rate, options.block, script, sameLength, kSoloOutput, true);
        if (audio.getMagnitude (0, audio.getNumSamples()) == 0.0f)
            continue; // the pad did not sound
        const auto name = padLabel (processor, pad, " ") + ".wav";
        if (! writeWavFile (folder.getChildFile (name), audio, options.rate, options.bits, error))
            return false;
        progress << name << '\n' << std::flush;
    }
    return true;
}

bool exportKit (const RenderOptions& options, std::ostream& progress, juce::String& error, bool& badInput)
{
    return exportSamples (options, KitExportFormat::Sfz, options.exportKitDir, progress, error, badInput);
}

bool exportH2Drumkit (const RenderOptions& options, std::ostream& progress, juce::String& error, bool& badInput)
{
    return exportSamples (options, KitExportFormat::HydrogenDrumkit, options.exportH2DrumkitDir, progress, error,
                          badInput);
}
} // namespace kavorex
