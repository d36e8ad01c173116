#include "BankRender.h"

#include "synth/SynthEngine.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kavorex
{
RenderedSound renderFactoryRecord (const FactoryPresetRecord& record, const BankRenderSettings& settings)
{
    constexpr int kBlock = 512;
    constexpr float kQuiet = 3.0e-5f; // about -90 dBFS

    auto engine = std::make_unique<SynthEngine>();
    engine->prepare (settings.sampleRate, kBlock);
    for (int i = 0; i < kNumParams; ++i)
        engine->setParameter (i, kParamSpecs[i].defaultValue);
    for (const auto& o : record.overrides)
        engine->setParameter (o.index, o.value);
    engine->setParameter (kMasterVol, 0.0f);

    RenderedSound sound;
    const auto total = static_cast<size_t> (settings.maxSeconds * settings.sampleRate);
    const auto noteOffAt = static_cast<size_t> (settings.holdMs * 0.001 * settings.sampleRate);
    const auto quietNeeded = static_cast<size_t> (0.25 * settings.sampleRate);
    sound.left.reserve (total);
    sound.right.reserve (total);

    engine->noteOn (settings.note, settings.velocity);
    bool released = false;
    size_t quietFor = 0;
    float left[kBlock], right[kBlock];
    while (sound.left.size() < total)
    {
        if (! released && sound.left.size() >= noteOffAt)
        {
            engine->noteOff (settings.note);
            released = true;
        }
        const int count = static_cast<int> (std::min<size_t> (kBlock, total - sound.left.size()));
        engine->render (left, right, count);
        float blockPeak = 0.0f;
        for (int i = 0; i < count; ++i)
            blockPeak = std::max ({ blockPeak, std::abs (left[i]), std::abs (right[i]) });
        sound.left.insert (sound.left.end(), left, left + count);
        sound.right.insert (sound.right.end(), right, right + count);

        quietFor = (! engine->anyVoiceActive() && blockPeak < kQuiet) ? quietFor + static_cast<size_t> (count) : 0;
        if (quietFor >= quietNeeded)
            break;
    }
    return sound;
}
} // namespace kavorex
