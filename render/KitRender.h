#pragma once

#include "RenderOptions.h"

#include <ostream>

namespace kavorex
{
// --stems DIR: renders the performance once as the main mix (DIR/Main.wav,
// without the limiter's look-ahead, so that it lines up with the stems),
// then once for every pad with that pad alone on an output of its own, dry
// (no master effect, unity gain) and as long as the mix; a pad that sounded
// is written as DIR/<NN> <pad name>.wav. Every pad plays in every pass, so
// chokes and voice limits act as in the mix. Mute and solo are ignored (the
// mix included), and the pads they would have silenced are named in the
// progress, which goes to `progress`.
bool writeStems (const RenderOptions& options, std::ostream& progress, juce::String& error, bool& badInput);

// --export-kit DIR: each pad's hit, alone and dry, at five velocities as
// DIR/<NN_name>/<NN_name>_v<velocity>.wav, and DIR/<kit name>.sfz mapping them
// to the pads' notes (and channels) with velocity ranges; a pad's repeat and
// its choke group cut it, as in the kit; no region scales its hit by velocity
// again. Every pad is exported: mute and solo are ignored, and the pads they
// would have silenced are named in the progress.
bool exportKit (const RenderOptions& options, std::ostream& progress, juce::String& error, bool& badInput);

// --export-h2drumkit DIR: the same hits as a Hydrogen drumkit, DIR/<kit
// name>/drumkit.xml with its WAVs beside it (6 dB lower), and the archive
// DIR/<kit name>.h2drumkit that Hydrogen imports. The pads stand in note order
// from note 36, where Hydrogen plays them; the progress names any pad that
// cannot have its own note's place.
bool exportH2Drumkit (const RenderOptions& options, std::ostream& progress, juce::String& error, bool& badInput);
} // namespace kavorex
