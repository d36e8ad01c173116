#include "SafeXml.h"

#include "XmlPrecheck.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kavorex
{
namespace
{
// Why the bytes were refused. Only a refused text is looked at again, so what is
// read is as before: this only tells the user what is wrong. A zero byte with
// more text after it is UTF-16 or a binary file (the parser would stop there),
// and bytes that are not UTF-8 are mostly Latin-1 or another 8-bit encoding.
XmlRefusal refusalOf (const char* text, size_t length, size_t parsedLength) noexcept
{
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, length));
    const bool textAfterZero =
        zero != nullptr && std::find_if (zero, text + length, [] (char c) { return c != 0; }) != text + length;
    if (textAfterZero || ! isWellFormedUtf8 (text, parsedLength))
        return XmlRefusal::notUtf8;
    if (checkXmlStructure (text, parsedLength) == XmlScanResult::tooDeep)
        return XmlRefusal::tooDeep;
    return XmlRefusal::malformed;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseCheckedXml (const char* text, size_t length, XmlRefusal* refusal)
{
    const auto refuse = [refusal] (XmlRefusal why) -> std::unique_ptr<juce::XmlElement> {
        if (refusal != nullptr)
            *refusal = why;
        return nullptr;
    };
    if (text == nullptr)
        return refuse (XmlRefusal::malformed);
    if (length >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
        text += 3, length -= 3;
    size_t parsed = length;
    if (const void* zero = std::memchr (text, 0, length))
        parsed = static_cast<size_t> (static_cast<const char*> (zero) - text);
    if (parsed > static_cast<size_t> (std::numeric_limits<int>::max()))
        return refuse (XmlRefusal::tooLarge);
    if (parsed == 0 || ! xmlIsSafeToParse (text, parsed))
        return refuse (refusalOf (text, length, parsed));
    // Well-formed UTF-8 becomes a string of the very same bytes.
    auto xml = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (parsed)));
    if (xml == nullptr)
        return refuse (XmlRefusal::malformed);
    if (refusal != nullptr)
        *refusal = XmlRefusal::none;
    return xml;
}

std::unique_ptr<juce::XmlElement> parseCheckedXmlFile (const juce::File& file, juce::int64 maxBytes,
                                                       XmlRefusal* refusal)
{
    const auto refuse = [refusal] (XmlRefusal why) -> std::unique_ptr<juce::XmlElement> {
        if (refusal != nullptr)
            *refusal = why;
        return nullptr;
    };
    if (! file.existsAsFile())
        return refuse (XmlRefusal::missing);
    if (file.getSize() > maxBytes)
        return refuse (XmlRefusal::tooLarge);
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return refuse (XmlRefusal::unreadable);
    juce::MemoryBlock bytes;
    // One byte more than allowed tells a file that grew since its size was read.
    in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (maxBytes + 1));
    if (static_cast<juce::int64> (bytes.getSize()) > maxBytes)
        return refuse (XmlRefusal::tooLarge);
    return parseCheckedXml (static_cast<const char*> (bytes.getData()), bytes.getSize(), refusal);
}

juce::String describeXmlRefusal (XmlRefusal refusal, const juce::String& kind)
{
    switch (refusal)
    {
        case XmlRefusal::none: return {};
        case XmlRefusal::missing: return "no such file";
        case XmlRefusal::tooLarge: return "the file is too large for a " + kind;
        case XmlRefusal::unreadable: return "the file cannot be read";
        case XmlRefusal::notUtf8: return "the file is not UTF-8 text (" + kind + " files are UTF-8 XML)";
        case XmlRefusal::tooDeep:
            return "the file's elements are nested too deeply (more than " + juce::String (kMaxXmlNesting) + " levels)";
        case XmlRefusal::malformed: break;
    }
    return "the file is not well-formed XML";
}
} // namespace kavorex
