// Dragging a hit out of the editor: the file it renders, and where it renders it.
#include "MainViewTestSupport.h"

#include "render/ProcessorSetup.h"
#include "render/Renderer.h"
#include "render/WavOutput.h"

namespace kavorex
{
namespace
{
// Lets the message loop run until the view has the file of its latest drag.
juce::File waitForHit (MainView& view)
{
    for (int i = 0; i < 3000 && view.hitDrag.lastHitFile == juce::File(); ++i)
    {
        deliverPostedMessages();
        juce::Thread::sleep (5);
    }
    return view.hitDrag.lastHitFile;
}

// What the render tool writes for the options: note 60 (or the given note) at
// velocity 100 from the start, until silent, on the hit, 32-bit float.
juce::MemoryBlock renderToolFile (const RenderOptions& options, const TempFolder& folder, int note = 60)
{
    KavorexProcessor processor;
    juce::String error;
    EXPECT_TRUE (configureProcessor (processor, options, error)) << error;
    const auto script = makeRenderScript (
        { { 0.0, juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)) } }, {}, options.rate);
    const auto audio = renderWithProcessor (processor, options.rate, options.block, script, {}, 0, true);
    const auto file = folder.dir.getChildFile ("tool.wav");
    EXPECT_TRUE (writeWavFile (file, audio, options.rate, options.bits, error)) << error;
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
    return bytes;
}
} // namespace

TEST (HitDrag, TheHitPadsFileIsTheRenderToolsFileForTheSameSound)
{
    ViewFixture f (Skin::Modern);
    auto& manager = f.processor.presets();
    manager.loadPreset (manager.getFilteredIndices().at (40));
    const auto name = manager.getCurrentPresetName();

    f.view.hitDrag.dragOut (-1);
    EXPECT_EQ (f.view.hitDrag.lastHitFile, juce::File()) << "the file comes later, from the render thread";
    const auto file = waitForHit (f.view);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (f.view.hitDrag.renderer.lastRenderRanOnTheMessageThread());
    EXPECT_EQ (file.getParentDirectory(), HitRenderer::rendersFolder());
    EXPECT_TRUE (file.getFileNameWithoutExtension().startsWith (juce::File::createLegalFileName (name).trim()));

    TempFolder folder;
    RenderOptions options;
    options.preset = name;
    EXPECT_EQ (bytesOf (file), renderToolFile (options, folder));

    // The same sound again is the same file; an edited sound is a new one, and the old file stays.
    f.view.hitDrag.lastHitFile = juce::File();
    f.view.hitDrag.dragOut (-1);
    EXPECT_EQ (f.view.hitDrag.lastHitFile, file);
    setPlain (f.processor, kDrive, 40.0f);
    f.view.hitDrag.lastHitFile = juce::File();
    f.view.hitDrag.dragOut (-1);
    const auto edited = waitForHit (f.view);
    EXPECT_NE (edited, file);
    EXPECT_TRUE (file.existsAsFile());
    HitRenderer::rendersFolder().deleteRecursively();
}

TEST (HitDrag, APadOnItsOwnOutputRendersAloneAndDry)
{
    ViewFixture f (Skin::Retro);
    f.processor.enableAllBuses();
    f.processor.setKitMode (true);
    const int pad = 1;
    f.processor.loadSoundOntoPad (pad, f.processor.presets().getFilteredIndices().at (12));
    f.view.syncKit();
    PadSettings settings = f.processor.kit().pad (pad);
    settings.output = 3;
    f.processor.kit().setPad (pad, settings);
    // A second pad on the same note must not sound in the pad's file.
    PadSettings layered = f.processor.kit().pad (5);
    layered.note = settings.note;
    f.processor.kit().setPad (5, layered);
    const auto soundName = f.processor.kit().padName (pad);

    f.view.hitDrag.dragOut (pad);
    const auto file = waitForHit (f.view);
    ASSERT_TRUE (file.existsAsFile());

    // The kit-off render of the same sound with every master effect off and the master volume at 0 dB.
    RenderOptions options;
    options.preset = soundName;
    for (int index : { kEqOn, kCompOn, kLimOn, kRevOn, kMasterVol })
        options.sets.push_back ({ { index }, 0.0f });
    TempFolder folder;
    EXPECT_EQ (bytesOf (file), renderToolFile (options, folder));
    HitRenderer::rendersFolder().deleteRecursively();
}
} // namespace kavorex
