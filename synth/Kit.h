#pragma once

#include "../params/PadParams.h"
#include "../params/PadSettings.h"

namespace kavorex
{
// A kit holds up to sixteen sounds, the pads, each on its own note (the pads'
// sound values are host parameters: see PadParams.h; their notes, outputs and
// choke groups: PadSettings.h).

// Every pad plays its voice as if the note were this one: the note the factory
// sounds are designed and level-matched on.
constexpr int kKitReferenceNote = 60;
} // namespace kavorex
