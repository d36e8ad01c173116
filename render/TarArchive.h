#pragma once

#include <juce_core/juce_core.h>

namespace kavorex
{

// Writes `folder` and every file in it (not below it) as a gzip-compressed tar
// archive whose one top-level entry is the folder itself, as Hydrogen packs a
// drumkit: "<kit>/drumkit.xml", "<kit>/<sample>.wav". Names longer than a tar
// header holds are carried by GNU long-name entries, which every reader takes.
// Entries are sorted by name and carry `modified` as their time, so the same
// files give the same archive. Written to a temporary file and renamed.
bool writeFolderTarGz (const juce::File& folder, const juce::File& archive, juce::Time modified, juce::String& error);
} // namespace kavorex
