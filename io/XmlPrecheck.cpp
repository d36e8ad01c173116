#include "XmlPrecheck.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace kavorex
{
namespace
{
// The characters XML allows: no control characters but tab, line feed and
// carriage return, no surrogates, no U+FFFE or U+FFFF.
bool isXmlCharacter (uint32_t c) noexcept
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0a || c == 0x0d;
    return (c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
}

// Decodes the UTF-8 sequence at i into codePoint and steps over it; false when it
// is malformed, overlong, a surrogate, beyond U+10FFFF or cut short by length.
bool decodeUtf8 (const uint8_t* bytes, size_t length, size_t& i, uint32_t& codePoint) noexcept
{
    const uint8_t lead = bytes[i];
    size_t extra = 0;
    if (lead < 0x80)
    {
        codePoint = lead;
        ++i;
        return true;
    }
    if (lead >= 0xc2 && lead <= 0xdf)
        extra = 1, codePoint = lead & 0x1fu;
    else if (lead >= 0xe0 && lead <= 0xef)
        extra = 2, codePoint = lead & 0x0fu;
    else if (lead >= 0xf0 && lead <= 0xf4)
        extra = 3, codePoint = lead & 0x07u;
    else
        return false;
    if (length - i <= extra)
        return false;
    for (size_t k = 1; k <= extra; ++k)
    {
        if ((bytes[i + k] & 0xc0) != 0x80)
            return false;
        codePoint = (codePoint << 6) | (bytes[i + k] & 0x3fu);
    }
    const uint32_t smallest[] = { 0, 0x80, 0x800, 0x10000 };
    if (codePoint < smallest[extra] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return false;
    i += extra + 1;
    return true;
}

// Walks the text up to length or the first zero byte, where the parser stops.
template <typename Accept>
bool everyCodePoint (const char* text, size_t length, Accept accept) noexcept
{
    const auto* bytes = reinterpret_cast<const uint8_t*> (text);
    size_t i = 0;
    uint32_t codePoint = 0;
    while (i < length && bytes[i] != 0)
        if (! decodeUtf8 (bytes, length, i, codePoint) || ! accept (codePoint))
            return false;
    return true;
}

// A strict reader of the plain XML that bank files and states consist of. It
// accepts only text that the library's parser reads without any error, because
// the parser's error recovery goes on reading the rest of the text and can
// still recurse or loop on it. Everything else is refused; the parser would
// have refused it too.
class StrictXmlScan
{
public:
    StrictXmlScan (const char* t, size_t n, int limit) : text (t), length (n), maxDepth (limit)
    {
        // The parser stops at the first zero byte.
        if (const void* zero = std::memchr (text, 0, length))
            length = static_cast<size_t> (static_cast<const char*> (zero) - text);
    }

    bool tooDeep = false; // refused where an element opened deeper than maxDepth

    bool safe()
    {
        bool rootSeen = false;
        while (pos < length)
        {
            if (text[pos] != '<')
            {
                // Text: only inside the root element.
                if (depth == 0 && ! isSpace (text[pos]))
                    return false;
                if (text[pos] == '&' ? ! readEntity() : (++pos, false))
                    return false;
                continue;
            }
            // Each search for a terminator starts after the whole opener, as the
            // parser's does: "<?>" or "<!-->" does not end where it starts.
            if (startsWith ("<!--"))
            {
                if (! skipPast ("<!--", "-->"))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                // Only the prolog may hold processing instructions.
                if (rootSeen || ! skipPast ("<?", "?>"))
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (depth == 0 || ! skipPast ("<![CDATA[", "]]>"))
                    return false;
            }
            else if (startsWith ("<!DOCTYPE"))
            {
                // One at most, without internal subset: its entities could expand into elements.
                if (rootSeen || doctypeSeen || ! skipDeclarationWithoutSubset())
                    return false;
                doctypeSeen = true;
            }
            else if (startsWith ("</"))
            {
                if (depth == 0 || ! skipPast ("</", ">"))
                    return false;
                if (--depth == 0)
                    return onlyMiscellanyFollows();
            }
            else
            {
                rootSeen = true;
                bool opens = false;
                if (! readOpeningTag (opens))
                    return false;
                if (opens && ++depth > maxDepth)
                {
                    tooDeep = true;
                    return false;
                }
                if (depth == 0)
                    return onlyMiscellanyFollows(); // a self-closed root element
            }
        }
        return false; // unterminated: the parser would fail
    }

private:
    const char* text;
    size_t length;
    int maxDepth;
    size_t pos = 0;
    int depth = 0;
    bool doctypeSeen = false;

    // The parser stops after the root element, but a well-formed document has
    // only white space and comments there; anything else marks a damaged file.
    bool onlyMiscellanyFollows() noexcept
    {
        for (;;)
        {
            skipSpaces();
            if (pos >= length)
                return true;
            if (! startsWith ("<!--") || ! skipPast ("<!--", "-->"))
                return false;
        }
    }

    static bool isSpace (char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }

    // The parser's identifier characters: letters, digits, '_', '-', ':', '.'.
    static bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
               || c == ':' || c == '.';
    }

    bool startsWith (const char* prefix) const noexcept
    {
        const size_t n = std::strlen (prefix);
        return length - pos >= n && std::memcmp (text + pos, prefix, n) == 0;
    }

    // Steps over the opener at pos, then past the first terminator after it.
    bool skipPast (const char* opener, const char* terminator) noexcept
    {
        const size_t n = std::strlen (terminator);
        for (size_t i = pos + std::strlen (opener); i + n <= length; ++i)
            if (std::memcmp (text + i, terminator, n) == 0)
            {
                pos = i + n;
                return true;
            }
        return false;
    }

    bool skipDeclarationWithoutSubset() noexcept
    {
        for (size_t i = pos + 2; i < length; ++i)
        {
            if (text[i] == '[' || text[i] == '<')
                return false;
            if (text[i] == '>')
            {
                pos = i + 1;
                return true;
            }
        }
        return false;
    }

    void skipSpaces() noexcept
    {
        while (pos < length && isSpace (text[pos]))
            ++pos;
    }

    bool readName() noexcept
    {
        const size_t start = pos;
        while (pos < length && isNameChar (text[pos]))
            ++pos;
        return pos > start;
    }

    static bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
    static bool isHexDigit (char c) noexcept { return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    static uint32_t hexValue (char c) noexcept
    {
        return static_cast<uint32_t> (isDigit (c) ? c - '0' : (c | 0x20) - 'a' + 10);
    }

    // One of the five named entities or a numeric character reference; the
    // parser reads anything else up to the next ';' wherever that is, or steps
    // over the character that ends a bad reference.
    bool readEntity() noexcept
    {
        ++pos;
        for (const char* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const size_t n = std::strlen (name);
            bool same = length - pos >= n;
            for (size_t k = 0; same && k < n; ++k)
                same = (text[pos + k] | 0x20) == (name[k] | 0x20);
            if (same)
            {
                pos += n;
                return true;
            }
        }
        if (pos >= length || text[pos] != '#')
            return false;
        ++pos;
        const bool hex = pos < length && (text[pos] == 'x' || text[pos] == 'X');
        pos += hex ? 1 : 0;
        size_t digits = 0;
        uint32_t codePoint = 0;
        while (pos < length && (hex ? isHexDigit (text[pos]) : isDigit (text[pos])) && digits < 8)
        {
            codePoint =
                hex ? codePoint * 16 + hexValue (text[pos]) : codePoint * 10 + static_cast<uint32_t> (text[pos] - '0');
            ++pos, ++digits;
        }
        if (digits == 0 || pos >= length || text[pos] != ';' || ! isXmlCharacter (codePoint))
            return false;
        ++pos;
        return true;
    }

    // <name (attribute="value")* then "/>" or ">"; values in either quote, without '<'.
    bool readOpeningTag (bool& opens) noexcept
    {
        ++pos;
        if (! readName())
            return false;
        for (;;)
        {
            const size_t before = pos;
            skipSpaces();
            if (startsWith ("/>"))
            {
                pos += 2;
                opens = false;
                return true;
            }
            if (startsWith (">"))
            {
                pos += 1;
                opens = true;
                return true;
            }
            if (pos == before || ! readName())
                return false; // attributes are separated by white space
            skipSpaces();
            if (! startsWith ("="))
                return false;
            ++pos;
            skipSpaces();
            if (pos >= length || (text[pos] != '"' && text[pos] != '\''))
                return false;
            const char quote = text[pos++];
            while (pos < length && text[pos] != quote)
            {
                if (text[pos] == '<')
                    return false;
                if (text[pos] == '&' ? ! readEntity() : (++pos, false))
                    return false;
            }
            if (pos >= length)
                return false;
            ++pos;
        }
    }
};
} // namespace

bool xmlStructureIsSafe (const char* text, size_t length, int maxDepth) noexcept
{
    return checkXmlStructure (text, length, maxDepth) == XmlScanResult::safe;
}

XmlScanResult checkXmlStructure (const char* text, size_t length, int maxDepth) noexcept
{
    StrictXmlScan scan (text, length, maxDepth);
    if (scan.safe())
        return XmlScanResult::safe;
    return scan.tooDeep ? XmlScanResult::tooDeep : XmlScanResult::unsafe;
}

bool isWellFormedUtf8 (const char* text, size_t length) noexcept
{
    return everyCodePoint (text, length, [] (uint32_t) { return true; });
}

bool isXmlText (const char* text, size_t length) noexcept
{
    return everyCodePoint (text, length, isXmlCharacter);
}

bool xmlIsSafeToParse (const char* text, size_t length) noexcept
{
    return isXmlText (text, length) && xmlStructureIsSafe (text, length);
}
} // namespace kavorex
