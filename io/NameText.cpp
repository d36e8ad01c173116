#include "NameText.h"

#include <vector>

namespace kavorex
{
namespace
{
bool isWhiteSpace (juce::juce_wchar c) noexcept
{
    return c == ' ' || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a)
           || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

// Characters that draw nothing, move text around or break lines in a file.
bool isDropped (juce::juce_wchar c) noexcept
{
    const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f);
    const bool bidirectional =
        c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
    const bool surrogate = c >= 0xd800 && c <= 0xdfff;
    return control || bidirectional || surrogate;
}

// Enough for any name and a suffix such as "_v127.wav" or " 12" within the
// 255 bytes a Linux file name may take.
constexpr size_t kMaxFileNameBytes = 200;

juce::String cutToBytes (const juce::String& text, size_t maxBytes)
{
    size_t bytes = 0;
    int characters = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p, ++characters)
    {
        bytes += juce::CharPointer_UTF8::getBytesRequiredFor (*p);
        if (bytes > maxBytes)
            return text.substring (0, characters);
    }
    return text;
}

// The length of the device name Windows would read in the file name (whatever
// follows a first '.' does not matter there), or 0.
int reservedDeviceNameLength (const juce::String& fileName)
{
    const auto stem = fileName.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return 3;
    const bool numbered =
        stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")) && stem[3] >= '1' && stem[3] <= '9';
    return numbered ? 4 : 0;
}
} // namespace

juce::String cleanName (const juce::String& name)
{
    // Gathered as code points and turned into text once: a name in a damaged
    // file may be megabytes long.
    std::vector<juce::juce_wchar> kept;
    kept.reserve (static_cast<size_t> (name.length()));
    bool pendingSpace = false;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (isWhiteSpace (c))
            pendingSpace = ! kept.empty();
        else if (! isDropped (c))
        {
            if (pendingSpace)
                kept.push_back (' ');
            pendingSpace = false;
            kept.push_back (c);
        }
    }
    kept.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (kept.data()));
}

juce::String safeFileName (const juce::String& name, const juce::String& fallback)
{
    auto legal = cutToBytes (juce::File::createLegalFileName (cleanName (name)), kMaxFileNameBytes).trim();
    while (legal.startsWithChar ('.') || legal.startsWithChar ('~'))
        legal = legal.substring (1).trimStart();
    if (legal.isEmpty())
        return fallback;
    const int device = reservedDeviceNameLength (legal);
    return device > 0 ? legal.substring (0, device) + "_" + legal.substring (device) : legal;
}
} // namespace kavorex
