#pragma once

#include "FactoryPresetTable.h"
#include "Preset.h"

namespace kavorex
{
// The read-only "Factory" bank: every preset holds all 97 sound parameters.
Bank buildFactoryBank();
} // namespace kavorex
