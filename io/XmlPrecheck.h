#pragma once

#include <cstddef>

namespace kavorex
{
// The library's XML parser has several faults that a damaged bank file or a
// hostile host state can reach: it recurses once per nested element (a document
// nested some hundred thousand levels deep overflows the stack), it loops for
// ever on a processing instruction followed by text inside an element, and it
// steps over the end of the text when a multi-byte UTF-8 sequence is cut short
// there. Bank files and plug-in states never need any of that, so such text is
// refused before it reaches the parser. The text checked must be the very
// bytes the parser reads: check the raw bytes, then hand the same bytes on.

// Bank files and plug-in states are only a few levels deep.
constexpr int kMaxXmlNesting = 64;

// True when the text is plain, well-formed XML as bank files and states are
// (elements with quoted attributes, text, comments, CDATA, a prolog with
// processing instructions and at most one DOCTYPE without internal subset, and
// nothing but white space and comments after the root element), with no
// element nested deeper than maxDepth. Anything else, including every error the
// parser's recovery would read on from, is refused. Reads nothing past length
// or past the first zero byte, where the parser stops.
bool xmlStructureIsSafe (const char* text, size_t length, int maxDepth = kMaxXmlNesting) noexcept;

// The same check, telling a text refused because an element lies deeper than
// maxDepth from one refused for anything else.
enum class XmlScanResult
{
    safe,
    tooDeep,
    unsafe
};
XmlScanResult checkXmlStructure (const char* text, size_t length, int maxDepth = kMaxXmlNesting) noexcept;

// True when the bytes up to length (or up to the first zero byte, where the
// parser stops) are well-formed UTF-8.
bool isWellFormedUtf8 (const char* text, size_t length) noexcept;

// Well-formed UTF-8 of characters that XML allows (no control characters but
// tab, line feed and carriage return), up to length or the first zero byte.
bool isXmlText (const char* text, size_t length) noexcept;

// The structure check and the character check: the text can be handed to the parser.
bool xmlIsSafeToParse (const char* text, size_t length) noexcept;
} // namespace kavorex
