#include "XmlNesting.h"

#include <cstring>

namespace
{
bool startsWith (const char* text, size_t length, size_t at, const char* prefix) noexcept
{
    const size_t n = std::strlen (prefix);
    return length - at >= n && std::memcmp (text + at, prefix, n) == 0;
}

// Position just after the first occurrence of terminator at or after from, or length.
size_t skipPast (const char* text, size_t length, size_t from, const char* terminator) noexcept
{
    const size_t n = std::strlen (terminator);
    for (size_t i = from; i + n <= length; ++i)
        if (std::memcmp (text + i, terminator, n) == 0)
            return i + n;
    return length;
}
} // namespace

bool xmlNestingWithin (const char* text, size_t length, int maxDepth) noexcept
{
    int depth = 0;
    size_t i = 0;
    while (i < length)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }
        if (startsWith (text, length, i, "<!--"))
            i = skipPast (text, length, i + 4, "-->");
        else if (startsWith (text, length, i, "<![CDATA["))
            i = skipPast (text, length, i + 9, "]]>");
        else if (startsWith (text, length, i, "<?") || startsWith (text, length, i, "<!"))
            i = skipPast (text, length, i + 2, ">");
        else if (startsWith (text, length, i, "</"))
        {
            --depth;
            i = skipPast (text, length, i + 2, ">");
        }
        else
        {
            // An opening tag: find its end outside quoted attribute values.
            char quote = 0;
            size_t j = i + 1;
            for (; j < length; ++j)
            {
                const char c = text[j];
                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            const bool selfClosing = j < length && text[j - 1] == '/';
            if (! selfClosing && ++depth > maxDepth)
                return false;
            i = j + 1;
        }
    }
    return true;
}
