#include "SafeXml.h"

#include "XmlPrecheck.h"

#include <cstring>
#include <limits>

std::unique_ptr<juce::XmlElement> parseCheckedXml (const char* text, size_t length)
{
    if (text == nullptr)
        return nullptr;
    if (length >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
        text += 3, length -= 3;
    if (const void* zero = std::memchr (text, 0, length))
        length = static_cast<size_t> (static_cast<const char*> (zero) - text);
    if (length == 0 || length > static_cast<size_t> (std::numeric_limits<int>::max())
        || ! xmlIsSafeToParse (text, length))
        return nullptr;
    // Well-formed UTF-8 becomes a string of the very same bytes.
    return juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (length)));
}

std::unique_ptr<juce::XmlElement> parseCheckedXmlFile (const juce::File& file, juce::int64 maxBytes)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return nullptr;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return nullptr;
    juce::MemoryBlock bytes;
    // One byte more than allowed tells a file that grew since its size was read.
    in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (maxBytes + 1));
    if (static_cast<juce::int64> (bytes.getSize()) > maxBytes)
        return nullptr;
    return parseCheckedXml (static_cast<const char*> (bytes.getData()), bytes.getSize());
}
