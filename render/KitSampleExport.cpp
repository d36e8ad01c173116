#include "KitSampleExport.h"

#include "HydrogenDrumkit.h"
#include "ProcessorSetup.h"
#include "RenderScript.h"
#include "Renderer.h"
#include "TarArchive.h"
#include "WavOutput.h"
#include "io/NameText.h"

namespace kavorex
{

namespace
{
// One pass over the kit's hits, into a folder nobody else sees yet.
class Export
{
public:
    Export (const KitExportRequest& r, const KitExportHooks& h, juce::String& e) : request (r), hooks (h), error (e) {}

    KitExportResult writeInto (const juce::File& staging)
    {
        total = kNumPads * kNumExportVelocities + (request.format == KitExportFormat::HydrogenDrumkit ? 1 : 0);
        step (0);
        return request.format == KitExportFormat::Sfz ? writeSfz (staging) : writeHydrogen (staging);
    }

private:
    const KitExportRequest& request;
    const KitExportHooks& hooks;
    juce::String& error;
    int total = 0, done = 0;

    bool cancelled() const { return hooks.cancel != nullptr && hooks.cancel->load(); }

    void step (int more)
    {
        done += more;
        if (hooks.progress)
            hooks.progress (done, total);
    }

    void note (const juce::String& line)
    {
        if (hooks.note)
            hooks.note (line);
    }

    bool makeFolder (const juce::File& folder)
    {
        if (folder.createDirectory())
            return true;
        error = "cannot create folder \"" + folder.getFullPathName() + "\"";
        return false;
    }

    // The pad's hit at one velocity, alone and dry, as a WAV file.
    bool renderHit (int pad, int velocity, float gain, const juce::File& target)
    {
        auto processor = hooks.makeProcessor (pad);
        if (processor == nullptr)
        {
            error = "cannot set up the kit";
            return false;
        }
        const auto& settings = request.layout.pads[pad];
        const auto hit = juce::MidiMessage::noteOn (juce::jmax (1, settings.channel), settings.note,
                                                    static_cast<juce::uint8> (velocity));
        const auto script = makeRenderScript ({ { 0.0, hit } }, {}, request.rate);
        auto audio = renderWithProcessor (*processor, request.rate, request.block, script, {}, kExportSoloOutput, true);
        if (hooks.disposeProcessor)
            hooks.disposeProcessor (std::move (processor));
        processor.reset();
        if (gain != 1.0f)
            audio.applyGain (gain);
        return writeWavFile (target, audio, request.rate, request.bits, error);
    }

    KitExportResult writeSfz (const juce::File& staging)
    {
        const auto kitName = kitFileLabel (request.layout);
        juce::String sfz;
        sfz << "// " << kitName << ": each pad at " << kNumExportVelocities
            << " velocities, rendered dry by kavorex-render\n";
        for (int pad = 0; pad < kNumPads; ++pad)
        {
            const auto& settings = request.layout.pads[pad];
            const auto label = padSampleLabel (request.layout, pad);
            const auto padFolder = staging.getChildFile (label);
            if (! makeFolder (padFolder))
                return KitExportResult::Failed;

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
                if (cancelled())
                    return KitExportResult::Cancelled;
                const auto name = label + "_v" + juce::String (velocity) + ".wav";
                if (! renderHit (pad, velocity, 1.0f, padFolder.getChildFile (name)))
                    return KitExportResult::Failed;
                sfz << "<region> key=" << settings.note << " lovel=" << lowVelocity << " hivel=" << velocity
                    << " sample=" << label << "/" << name << "\n";
                note (label + "/" + name);
                step (1);
                lowVelocity = velocity + 1;
            }
        }

        const auto sfzFile = staging.getChildFile (kitName + ".sfz");
        if (! sfzFile.replaceWithText (sfz))
        {
            error = "cannot write \"" + sfzFile.getFullPathName() + "\"";
            return KitExportResult::Failed;
        }
        note (sfzFile.getFileName());
        return KitExportResult::Done;
    }

    KitExportResult writeHydrogen (const juce::File& staging)
    {
        // Named as Hydrogen names the drumkits it exports: spaces as '_'.
        const auto kitName = kitFileLabel (request.layout).replaceCharacter (' ', '_');
        const auto kitFolder = staging.getChildFile (kitName);
        if (! makeFolder (kitFolder))
            return KitExportResult::Failed;
        const auto order = hydrogenInstrumentOrder (request.layout);
        for (const auto& line : order.moved)
            note (line);

        // Hydrogen finds its samples beside drumkit.xml: every file flat in the kit's folder.
        juce::StringArray sampleNames[kNumPads];
        for (int pad = 0; pad < kNumPads; ++pad)
        {
            const auto label = padSampleLabel (request.layout, pad);
            for (const int velocity : kExportVelocities)
            {
                if (cancelled())
                    return KitExportResult::Cancelled;
                const auto name = label + "_v" + juce::String (velocity) + ".wav";
                if (! renderHit (pad, velocity, kHydrogenSampleGain, kitFolder.getChildFile (name)))
                    return KitExportResult::Failed;
                sampleNames[pad].add (name);
                note (kitName + "/" + name);
                step (1);
            }
        }

        const auto xml = kitFolder.getChildFile ("drumkit.xml");
        if (! xml.replaceWithText (hydrogenDrumkitXml (request.layout, order, sampleNames)))
        {
            error = "cannot write \"" + xml.getFullPathName() + "\"";
            return KitExportResult::Failed;
        }
        note (kitName + "/drumkit.xml");
        if (cancelled())
            return KitExportResult::Cancelled;
        const auto archive = staging.getChildFile (kitName + ".h2drumkit");
        if (! writeFolderTarGz (kitFolder, archive, juce::Time::getCurrentTime(), error))
            return KitExportResult::Failed;
        note (archive.getFileName());
        step (1);
        return KitExportResult::Done;
    }
};

// Moves what the staging folder holds into the export folder, replacing files
// and folders of the same names.
bool moveIntoPlace (const juce::File& staging, const juce::File& folder, juce::String& error)
{
    for (const auto& entry : staging.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
    {
        const auto target = folder.getChildFile (entry.getFileName());
        if ((target.exists() && ! target.deleteRecursively()) || ! entry.moveFileTo (target))
        {
            error = "cannot replace \"" + target.getFullPathName() + "\"";
            return false;
        }
    }
    return true;
}
} // namespace

KitExportLayout KitExportLayout::of (const KavorexProcessor& processor)
{
    KitExportLayout layout;
    layout.kitName = processor.kit().kitName();
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        layout.pads[pad] = processor.kit().pad (pad);
        layout.padNames[pad] = processor.kit().padName (pad);
    }
    return layout;
}

juce::String padSampleLabel (const KitExportLayout& layout, int pad)
{
    const auto number = juce::String (pad + 1).paddedLeft ('0', 2);
    return safeFileName (number + "_" + layout.padNames[pad], number).replaceCharacter (' ', '_');
}

juce::String kitFileLabel (const KitExportLayout& layout)
{
    return safeFileName (layout.kitName, "Kit");
}

void isolatePadForExport (KavorexProcessor& processor, int pad)
{
    for (int other = 0; other < kNumPads; ++other)
    {
        for (const int index : { padMuteParam (other), padSoloParam (other) })
            applyAssignment (processor, { { index, EngineSetting::None }, 0.0f });
        PadSettings settings = processor.kit().pad (other);
        settings.output = other == pad ? kExportSoloOutput : 0;
        processor.kit().setPad (other, settings);
    }
}

KitExportResult exportKitSamples (const KitExportRequest& request, const KitExportHooks& hooks, juce::String& error)
{
    const auto& folder = request.folder;
    const bool folderWasThere = folder.isDirectory();
    if (! folder.createDirectory())
    {
        error = "cannot create folder \"" + folder.getFullPathName() + "\"";
        return KitExportResult::Failed;
    }
    const auto staging = folder.getNonexistentChildFile (".kavorex-export", "", false);
    auto result = KitExportResult::Failed;
    if (! staging.createDirectory())
        error = "cannot create folder \"" + staging.getFullPathName() + "\"";
    else
    {
        result = Export (request, hooks, error).writeInto (staging);
        if (result == KitExportResult::Done && ! moveIntoPlace (staging, folder, error))
            result = KitExportResult::Failed;
    }
    staging.deleteRecursively();
    // A folder made for an export that did not finish goes again.
    if (result != KitExportResult::Done && ! folderWasThere)
        folder.deleteRecursively();
    return result;
}
} // namespace kavorex
