#pragma once

#include <juce_core/juce_core.h>

namespace kavorex
{
// Names that come from outside (kit, bank and preset files, host states, typed
// into the editor) may hold anything; they end up in menus, in new files and in
// the lines of an SFZ file.

// A name as the program keeps it: C0 and C1 control characters, DEL, the
// bidirectional marks and overrides (U+061C, U+200E, U+200F, U+202A..U+202E,
// U+2066..U+2069) and lone surrogates are dropped; tab, line feed, carriage
// return and every other run of white space become one space; the ends are
// trimmed. A name without any of those comes back unchanged.
juce::String cleanName (const juce::String& name);

// A file or folder name made from a name, for a file the program writes into a
// folder it chose: the cleaned name with only characters a file name can hold
// (the library's legal-file-name conversion, which removes path separators),
// no leading '.' or '~' (a hidden file, or a path the library reads as the home
// folder), no more than 200 bytes of UTF-8, and never a name Windows reserves
// for a device (CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9, with or without an
// extension: "Aux" becomes "Aux_", "con.x" "con_.x"). `fallback`, a plain name,
// when nothing is left.
juce::String safeFileName (const juce::String& name, const juce::String& fallback);
} // namespace kavorex
