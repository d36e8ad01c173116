#include "KitRender.h"

#include "PresetExport.h"
#include "ProcessorSetup.h"
#include "RenderScript.h"
#include "Renderer.h"
#include "WavOutput.h"

namespace kavorex
{
namespace
{
constexpr int kSoloOutput = 1; // Out 2: the pad being rendered alone
constexpr int kExportVelocities[] = { 25, 51, 76, 102, 127 };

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
    ignoreMuteAndSolo (processor);
    for (int other = 0; other < kNumPads; ++other)
    {
        PadSettings settings = processor.kit().pad (other);
        settings.output = other == pad ? kSoloOutput : 0;
        processor.kit().setPad (other, settings);
    }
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
    badInput = true;
    KavorexProcessor probe;
    if (! configureProcessor (probe, options, error))
        return false;
    reportIgnoredMutes (probe, progress);

    badInput = false;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (options.exportKitDir);
    if (! makeFolder (folder, error))
        return false;
    const auto kitName = safeFileName (probe.kit().kitName(), "Kit");

    juce::String sfz;
    sfz << "// " << kitName << ": each pad at " << static_cast<int> (std::size (kExportVelocities))
        << " velocities, rendered dry by kavorex-render\n";
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const PadSettings settings = probe.kit().pad (pad);
        const auto label = padLabel (probe, pad, "_").replaceCharacter (' ', '_');
        const auto padFolder = folder.getChildFile (label);
        if (! makeFolder (padFolder, error))
            return false;

        // A pad's own repeat cuts it, and so does any pad of its choke group.
        const int group = settings.chokeGroup > 0 ? 100 + settings.chokeGroup : pad + 1;
        // The hits carry their velocity already, so the sampler must not scale them by it again;
        // set on each group, which every sampler reads, rather than on a global header.
        sfz << "\n<group> group=" << group << " off_by=" << group << " loop_mode=one_shot amp_veltrack=0";
        if (settings.channel > 0)
            sfz << " lochan=" << settings.channel << " hichan=" << settings.channel;
        sfz << "\n";

        int lowVelocity = 1;
        for (const int velocity : kExportVelocities)
        {
            KavorexProcessor processor;
            if (! configureSoloPad (processor, options, pad, error))
                return false;
            const auto hit = juce::MidiMessage::noteOn (juce::jmax (1, settings.channel), settings.note,
                                                        static_cast<juce::uint8> (velocity));
            const auto script = makeRenderScript ({ { 0.0, hit } }, {}, options.rate);
            const auto audio =
                renderWithProcessor (processor, options.rate, options.block, script, {}, kSoloOutput, true);
            const auto name = label + "_v" + juce::String (velocity) + ".wav";
            if (! writeWavFile (padFolder.getChildFile (name), audio, options.rate, options.bits, error))
                return false;
            sfz << "<region> key=" << settings.note << " lovel=" << lowVelocity << " hivel=" << velocity
                << " sample=" << label << "/" << name << "\n";
            progress << label << "/" << name << '\n' << std::flush;
            lowVelocity = velocity + 1;
        }
    }

    const auto sfzFile = folder.getChildFile (kitName + ".sfz");
    if (! sfzFile.replaceWithText (sfz))
    {
        error = "cannot write \"" + sfzFile.getFullPathName() + "\"";
        return false;
    }
    progress << sfzFile.getFileName() << '\n';
    return true;
}
} // namespace kavorex
