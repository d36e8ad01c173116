#include "HitRender.h"

#include "PresetExport.h"
#include "RenderScript.h"
#include "Renderer.h"
#include "WavOutput.h"

namespace kavorex
{
namespace
{
void setSwitch (KavorexProcessor& processor, int hostIndex, bool on)
{
    if (auto* param = processor.parameters().getParameter (hostParamSpec (hostIndex).id))
        param->setValueNotifyingHost (on ? 1.0f : 0.0f);
}
} // namespace

std::unique_ptr<KavorexProcessor> makeHitProcessor (const juce::MemoryBlock& state, const HitSpec& spec)
{
    auto processor = std::make_unique<KavorexProcessor>();
    processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    if (spec.pad >= 0)
        for (int pad = 0; pad < kNumPads; ++pad)
        {
            setSwitch (*processor, padMuteParam (pad), false);
            setSwitch (*processor, padSoloParam (pad), pad == spec.pad);
        }
    return processor;
}

bool renderHitFile (KavorexProcessor& processor, const HitSpec& spec, const juce::File& target, juce::String& error)
{
    const auto script = makeRenderScript (
        { { 0.0, juce::MidiMessage::noteOn (spec.channel, spec.note, static_cast<juce::uint8> (HitSpec::kVelocity)) } },
        {}, spec.rate);
    const auto audio = renderWithProcessor (processor, spec.rate, HitSpec::kBlockSize, script, {}, spec.output, true);
    if (! target.getParentDirectory().createDirectory())
    {
        error = "cannot create folder \"" + target.getParentDirectory().getFullPathName() + "\"";
        return false;
    }
    return writeWavFile (target, audio, spec.rate, 32, error);
}

HitRenderer::HitRenderer() = default;

HitRenderer::~HitRenderer()
{
    pool.removeAllJobs (false, -1);
}

void HitRenderer::start (const juce::MemoryBlock& state, const HitSpec& spec, const juce::File& target, Done done)
{
    std::shared_ptr<KavorexProcessor> processor = makeHitProcessor (state, spec);
    ++running;
    pool.addJob ([this, processor, spec, target, done = std::move (done)]() mutable {
        onMessageThread.store (juce::MessageManager::existsAndIsCurrentThread());
        juce::String error;
        renderHitFile (*processor, spec, target, error);
        --running;
        // The processor goes back to the message thread to be destroyed there.
        juce::MessageManager::callAsync ([processor = std::move (processor), target, error, done = std::move (done)] {
            if (done != nullptr)
                done (target, error);
        });
    });
}

juce::File HitRenderer::rendersFolder()
{
    return PresetManager::getDataFolder().getChildFile ("Renders");
}

juce::File HitRenderer::freeRenderFile (const juce::String& soundName)
{
    return rendersFolder().getNonexistentChildFile (safeFileName (soundName, "Hit"), ".wav", false);
}
} // namespace kavorex
