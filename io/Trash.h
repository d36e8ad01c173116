#pragma once

#include <juce_core/juce_core.h>

namespace kavorex
{
// Moves a file into the desktop's trash so that a file manager can put it back:
// into the home trash ($XDG_DATA_HOME/Trash, by default ~/.local/share/Trash)
// under a name free there, with info/<name>.trashinfo telling where it came
// from and when. The info file is written first and removed again when the
// move fails. The home trash is used when its folder exists (its files and
// info folders are made when missing); otherwise, or when it cannot take the
// file, the library's own move to the trash is tried, which keeps no such
// record. True when the file is gone from its place, as the library answers
// (a file that does not exist counts as moved).
bool moveFileToTrash (const juce::File& file);

// The home trash folder the desktop's trash specification names.
juce::File homeTrashFolder();

// The text of a .trashinfo file for a file that was at `path` (absolute) and
// was deleted at `when`, local time.
juce::String trashInfoText (const juce::String& path, juce::Time when);
} // namespace kavorex
