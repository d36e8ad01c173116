#include "FactoryKits.h"

#include "../params/ParamTable.h"

namespace kavorex
{
// The pads follow the drum map: kick, snare, closed hat, open hat, clap, low
// tom, high-mid tom, high tom, rim, pedal hat, crash, ride, low-mid tom, floor
// tom, cowbell, tambourine.
// clang-format off
const FactoryKitRecord kFactoryKits[kNumFactoryKits] = {
    { "Analog Circuit", "analog machines",
      { "SD-8 THUD", "ANALOG SNARE", "CLOSED HAT", "OPEN HAT", "CLAPTRAP", "LOW TOM", "SYN TOM", "HI TOM", "RIMSHOT", "PEDAL HAT", "CRASH", "RIDE", "SD-8 TOM", "LONG TOM", "COWBELL", "TAMBOURINE" } },
    { "Hexagon Eighties", "80s pad drums",
      { "SDS-V KICK", "SDS-V SNARE", "EURO HAT", "DIGI OPEN HAT", "BIG CLAP", "SDS-V TOM", "HEX PAD TOM", "PEW TOM", "CROSS STICK", "PEDAL CHICK", "CRASH 2", "RIDE BELL", "GATED HALL TOM", "PLATE TOM 84", "AGOGO", "SHAKER" } },
    { "Punch Club", "punchy electronic",
      { "PUNCH KICK", "CRACK SNARE", "CLOSED HAT 2", "OPEN HAT", "TIGHT CLAP", "ELECTRO TOM", "DRX TOM", "ZAPPY TOM", "SIDE STICK", "PEDAL HAT", "SPLASH", "RIDE", "CLICK TOM", "BOOM TOM", "CLAVE", "SHAKER 2" } },
    { "Eprom Dust", "lo-fi digital",
      { "LOFI KICK", "EPROM SNARE", "EPROM HAT", "DIGI OPEN HAT", "EPROM CLAP", "DIGI TOM LO", "DIGI TOM HI", "8 BIT TOM", "METAL RIM", "TICK HAT", "REVERSE CRASH", "RIDE BELL", "CRUSH TOM", "STEPPED TOM", "LOFI PERC", "SHAKER" } },
    { "Foundry", "industrial",
      { "DIST KICK", "TRASH SNARE", "NOISE HAT", "SIZZLE", "GATED CLAP", "METAL TOM", "DRIVE TOM", "RESO TOM", "METAL RIM", "TICK HAT", "CHINA", "RING HAT", "NOISE TOM", "HOLLOW TOM", "METAL HIT", "METAL SCRAPE" } },
    { "Boom Bap Basement", "hip-hop",
      { "BOOM KICK", "ROOM SNARE", "CLOSED HAT", "OPEN HAT", "DRY HANDCLAP", "LOW TOM", "TUNED TOM", "HI TOM", "CROSS STICK", "PEDAL HAT", "CRASH", "RIDE", "SLAP TOM", "LOG DRUM", "COWBELL", "TAMBOURINE" } },
    { "Warehouse Four", "techno",
      { "EURO KICK", "EURO SNARE TIGHT", "EURO HAT", "OPEN HAT", "EURO CLAP", "EURO TOM LO", "EURO TOM MID", "EURO TOM HI", "RIMSHOT", "PEDAL HAT", "CRASH", "RIDE", "GATE TOM MID", "GATE TOM LO", "COWBELL", "SHAKER" } },
    { "Street Electro", "electro",
      { "ELECTRO BOOM", "ELECTRO SNARE", "CLOSED HAT 2", "DIGI OPEN HAT", "CLAPTRAP", "ELECTRO TOM", "SYN TOM", "LASER TOM", "WHITE SNAP", "TICK HAT", "REVERSE CYMBAL", "RIDE BELL", "WAVE TOM", "SINE TOM", "COWBELL", "SHAKER 2" } },
    { "Hand Percussion", "percussion",
      { "SOFT KICK", "BRUSH SNARE", "SHAKER", "SIZZLE", "FINGER SNAP", "SYN CONGA", "TIMBALE", "SYN TABLA", "CLAVE", "SHAKER 2", "SPLASH", "RIDE BELL", "ROTO TOM", "LOG DRUM", "AGOGO", "TAMBOURINE" } },
    { "Widescreen", "cinematic",
      { "BIG KICK", "CHAMBER SNARE", "TICK HAT", "SIZZLE", "BIG CLAP", "AMBIENT TOM", "SPACE TOM", "RISING TOM", "SIDE STICK", "PEDAL CHICK", "REVERSE CRASH", "RIDE", "CHAMBER TOM", "BOOM TOM", "IMPACT", "TAMBOURINE" } },
    { "Mirrorball", "disco",
      { "DANCE KICK", "EURO DISCO SNARE", "CLOSED HAT", "OPEN HAT", "EURO CLAP", "EURO TOM LO", "SYN TOM", "EURO TOM HI", "RIMSHOT", "PEDAL HAT", "CRASH", "RIDE", "EURO TOM MID", "LOW TOM", "COWBELL", "TAMBOURINE" } },
    { "Chip Arcade", "8-bit",
      { "SQUARE KICK", "DIGITAL SNARE", "LOFI HAT", "NOISE HAT", "DIGI CLAP", "8 BIT TOM", "PULSE TOM", "STEPPED TOM", "BLIP", "TICK HAT", "NOISE BURST", "RIDE BELL", "SAW TOM", "SINE TOM", "COIN", "GLITCH" } },
    { "Gated Arena", "80s gated rock",
      { "GATED KICK", "GATED SNARE", "CLOSED HAT 2", "OPEN HAT", "GATED CLAP", "GATE TOM LO", "GATE TOM MID", "HI TOM", "CROSS STICK", "PEDAL HAT", "CRASH", "RIDE", "GATED HALL TOM", "LONG TOM", "COWBELL", "TAMBOURINE" } },
};
// clang-format on

namespace
{
// The factory sounds peak near -2 dBFS, but for a few that keep a quieter
// level of their own in the bank; in a kit they are raised to peak with the
// rest (measured dry at full velocity, so that no pad sits 4 to 7 dB under
// its neighbours).
struct KitLevel
{
    const char* sound;
    float level;
};
constexpr KitLevel kKitLevels[] = {
    { "DANCE KICK", 64.0f },   { "EURO CLAP", 74.4f },        { "EURO DISCO SNARE", 61.5f }, { "EURO HAT", 81.3f },
    { "EURO KICK", 71.0f },    { "EURO SNARE TIGHT", 65.7f }, { "EURO TOM HI", 74.7f },      { "EURO TOM LO", 71.6f },
    { "EURO TOM MID", 75.8f }, { "IMPACT", 62.8f },
};
} // namespace

KitData makeFactoryKit (const FactoryKitRecord& record, const Bank& factoryBank)
{
    KitData kit;
    kit.name = record.name;
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        auto& data = kit.pads[static_cast<size_t> (pad)];
        data.name = record.sounds[pad];
        data.settings = defaultPadSettings (pad);
        for (const auto& preset : factoryBank.presets)
            if (preset.name == record.sounds[pad])
            {
                data.source = { factoryBank.name, preset.name, preset.category };
                for (int row = 0; row < kNumPadSoundParams; ++row)
                {
                    if (const auto* found = preset.values.findRow (row))
                        data.values[kParamSpecs[row].id] = *found;
                }
                break;
            }
        for (const auto& relevel : kKitLevels)
            if (data.name == relevel.sound)
                data.values[kParamSpecs[kLevel].id] = relevel.level;
    }
    return kit; // the master section at its defaults: room reverb, limiter on
}

int findFactoryKit (const juce::String& name)
{
    for (int i = 0; i < kNumFactoryKits; ++i)
        if (name.equalsIgnoreCase (kFactoryKits[i].name))
            return i;
    return -1;
}
} // namespace kavorex
