#pragma once

#include <cstddef>

// The library's XML parser descends one level of recursion per nested element,
// so a document nested some hundred thousand levels deep (a damaged bank file,
// a hostile host state) overflows the stack. Bank files and plug-in states are
// only a few levels deep; anything nested deeper than this is not one of them.
constexpr int kMaxXmlNesting = 64;

// True when no element of the XML text is nested deeper than maxDepth. A quick
// scan of the bytes, not a parse: comments, CDATA sections, processing
// instructions, declarations and quoted attribute values are skipped, and it
// never reads past length.
bool xmlNestingWithin (const char* text, size_t length, int maxDepth = kMaxXmlNesting) noexcept;
