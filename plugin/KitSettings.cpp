#include "KitSettings.h"

namespace kavorex
{
void KitSettings::reset()
{
    setKitMode (false);
    setSeparateOutputs (separateByDefault);
    for (int i = 0; i < kNumPads; ++i)
    {
        setPad (i, defaultPadSettings (i));
        names[i] = defaultPadName (i);
        sources[i] = {};
    }
    selected = 0;
    name.clear();
    learnt.store (-1);
}

bool KitSettings::isDefault() const
{
    if (kitMode() || separateOutputs() != separateByDefault || selected != 0 || name.isNotEmpty())
        return false;
    for (int i = 0; i < kNumPads; ++i)
    {
        const PadSettings now = pad (i), initial = defaultPadSettings (i);
        if (now.note != initial.note || now.channel != initial.channel || now.output != initial.output
            || now.chokeGroup != initial.chokeGroup || names[i] != defaultPadName (i) || ! sources[i].isEmpty())
            return false;
    }
    return true;
}

void KitSettings::setKitMode (bool on) noexcept
{
    kitOn.store (on);
    changed.store (true, std::memory_order_release);
}

void KitSettings::setSeparateOutputs (bool on) noexcept
{
    separate.store (on);
    changed.store (true, std::memory_order_release);
}

void KitSettings::setSeparateOutputsByDefault (bool on) noexcept
{
    separateByDefault = on;
    setSeparateOutputs (on);
}

void KitSettings::setPad (int pad, const PadSettings& settings) noexcept
{
    const PadSettings s = settings.clamped();
    auto& r = routing[clampPad (pad)];
    r.note.store (s.note);
    r.channel.store (s.channel);
    r.output.store (s.output);
    r.chokeGroup.store (s.chokeGroup);
    changed.store (true, std::memory_order_release);
}

PadSettings KitSettings::pad (int pad) const noexcept
{
    const auto& r = routing[clampPad (pad)];
    PadSettings s;
    s.note = r.note.load();
    s.channel = r.channel.load();
    s.output = r.output.load();
    s.chokeGroup = r.chokeGroup.load();
    return s;
}

void KitSettings::setPadName (int pad, const juce::String& newName)
{
    names[clampPad (pad)] = cleanPadName (clampPad (pad), newName);
}

void KitSettings::learnNote (int pad, int note) noexcept
{
    pad = clampPad (pad);
    PadSettings settings = this->pad (pad);
    const int before = settings.note;
    settings.note = note;
    setPad (pad, settings);
    const int after = this->pad (pad).note;
    learnt.store ((pad << 16) | (before << 8) | after, std::memory_order_release);
}

KitSettings::LearntNote KitSettings::takeLearntNote() noexcept
{
    const int packed = learnt.exchange (-1, std::memory_order_acquire);
    if (packed < 0)
        return {};
    return { packed >> 16, (packed >> 8) & 0xff, packed & 0xff };
}
} // namespace kavorex
