// Names from files, states and typing: what is kept of them, and the file
// names made from them.

#include "io/NameText.h"

#include <gtest/gtest.h>

namespace kavorex
{
namespace
{
struct NameCase
{
    const char* given; // UTF-8
    const char* kept;
};

juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
} // namespace

TEST (NameText, CleanNameDropsControlsAndDirectionMarksAndCollapsesWhiteSpace)
{
    const NameCase cases[] = {
        { "KICK 1", "KICK 1" },
        { u8"Grüße & <Kit> \"1\"", u8"Grüße & <Kit> \"1\"" },
        { u8"東京 ドラム", u8"東京 ドラム" },
        { "a/b\\c:d", "a/b\\c:d" }, // not a file name yet
        { "K\nit", "K it" },
        { "a\n\tb", "a b" },
        { "a\r\nb", "a b" },
        { "  Snare \t  Tight  ", "Snare Tight" },
        { "\t\n\r ", "" },
        { "a\x01\x02\x1b[31mb\x7f", "a[31mb" },
        { u8"a\u0085b", "a b" },          // NEL is a line break
        { u8"a\u0080\u009fb", "ab" },     // the other C1 controls
        { u8"\u202Ekcik\u202C", "kcik" }, // the override that turns "kcik.wav" around
        { u8"a\u202Ab\u202Bc\u202Dd", "abcd" },
        { u8"\u2066x\u2067y\u2068z\u2069", "xyz" },
        { u8"a\u200Eb\u200Fc\u061Cd", "abcd" },
        { u8"a \u202E b", "a b" },
        { u8"a\u00A0\u2003b\u3000c", "a b c" },
        { u8"line\u2028break\u2029end", "line break end" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (cleanName (utf8 (c.given)), utf8 (c.kept)) << c.given;
}

TEST (NameText, SafeFileNameStaysInItsFolderVisibleAndLegal)
{
    const NameCase cases[] = {
        { "KICK 1", "KICK 1" },
        { u8"Grüße", u8"Grüße" },
        { "SD-8 THUD", "SD-8 THUD" },
        { "a/b\\c:d", "abcd" },
        { "K\nit", "K it" },
        { "02 a\n\tb", "02 a b" },
        { u8"\u202Evaw.exe", "vaw.exe" },
        { "../../../tmp/evil/..", "tmpevil.." },
        { "..", "Fallback" },
        { ".", "Fallback" },
        { "../..", "Fallback" },
        { ".hidden", "hidden" },
        { ". . .x", "x" },
        { "~", "Fallback" },
        { "~root", "root" },
        { "~/.ssh", "ssh" },
        { "/etc/passwd", "etcpasswd" },
        { "  ", "Fallback" },
        { "", "Fallback" },
        { "\t\n", "Fallback" },
        { "???", "Fallback" },
        { "Kit...", "Kit..." },
        { "CON", "CON_" },
        { "aux", "aux_" },
        { "Nul.kit", "Nul_.kit" },
        { "com7", "com7_" },
        { "LPT1 .x", "LPT1_ .x" },
        { "COM0", "COM0" },
        { "CONSOLE", "CONSOLE" },
        { "Aux Kick", "Aux Kick" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (safeFileName (utf8 (c.given), "Fallback"), utf8 (c.kept)) << c.given;
}

TEST (NameText, SafeFileNameFitsALinuxFileNameWithRoomForASuffix)
{
    juce::String wide;
    for (int i = 0; i < 120; ++i)
        wide += utf8 (u8"東"); // three bytes each: 360 bytes, under the library's 128-character cut
    const auto name = safeFileName (wide, "x");
    EXPECT_LE (name.getNumBytesAsUTF8(), 200u);
    EXPECT_TRUE (wide.startsWith (name));
    EXPECT_EQ (name.length(), 66);
}
} // namespace kavorex
