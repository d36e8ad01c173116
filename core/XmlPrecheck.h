#pragma once

#include <cstddef>

// The library's XML parser has three faults that a damaged bank file or a
// hostile host state can reach: it recurses once per nested element (a document
// nested some hundred thousand levels deep overflows the stack), it loops for
// ever on a processing instruction followed by text inside an element, and it
// steps over the end of the text when a multi-byte UTF-8 sequence is cut short
// there. Bank files and plug-in states never need any of that, so such text is
// refused before it reaches the parser.

// Bank files and plug-in states are only a few levels deep.
constexpr int kMaxXmlNesting = 64;

// True when the text is plain, well-formed XML as bank files and states are
// (elements with quoted attributes, text, comments, CDATA, a prolog with
// processing instructions and a DOCTYPE without internal subset), with no
// element nested deeper than maxDepth. Anything else, including every error the
// parser's recovery would read on from, is refused. Reads nothing past length
// or past the first zero byte, where the parser stops.
bool xmlStructureIsSafe (const char* text, size_t length, int maxDepth = kMaxXmlNesting) noexcept;

// True when the bytes up to length (or up to the first zero byte, where the
// parser stops) are well-formed UTF-8.
bool isWellFormedUtf8 (const char* text, size_t length) noexcept;

// Both of the above: the text can be handed to the parser.
bool xmlIsSafeToParse (const char* text, size_t length) noexcept;
