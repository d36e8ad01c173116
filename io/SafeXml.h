#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace kavorex
{
// Every XML text that comes from outside (bank files, host states, the settings
// file) reaches the library's parser through here, after the checks of
// XmlPrecheck.h on exactly the bytes the parser then reads.

// Size limits far above any real file (a preset of 97 values takes about 4 KB in
// a bank file, so 4 MB holds a thousand presets), so that a huge file is refused
// before it is read into memory.
constexpr juce::int64 kMaxBankFileBytes = 4 * 1024 * 1024;
constexpr juce::int64 kMaxStateBytes = 1024 * 1024;      // a state is about 6 KB
constexpr juce::int64 kMaxSettingsFileBytes = 64 * 1024; // two attributes

// Why a text or a file was refused.
enum class XmlRefusal
{
    none,
    missing,
    tooLarge,
    unreadable,
    notUtf8,  // UTF-16, Latin-1 or other bytes that are not UTF-8 text
    tooDeep,  // an element nested deeper than the checks allow
    malformed // anything else that is not plain, well-formed XML
};

// Parses the UTF-8 text (a leading byte-order mark is skipped; the text ends at
// length or the first zero byte); nullptr when it is not plain, well-formed XML,
// with the reason in refusal when one is given.
std::unique_ptr<juce::XmlElement> parseCheckedXml (const char* text, size_t length, XmlRefusal* refusal = nullptr);

// Reads and parses a file of at most maxBytes; nullptr when it is missing,
// larger, unreadable or not plain, well-formed XML.
std::unique_ptr<juce::XmlElement> parseCheckedXmlFile (const juce::File& file, juce::int64 maxBytes,
                                                       XmlRefusal* refusal = nullptr);

// The reason as a file message gives it, for a file of the named kind ("kit",
// "bank"): "the file is not UTF-8 text (kit files are UTF-8 XML)".
juce::String describeXmlRefusal (XmlRefusal refusal, const juce::String& kind);
} // namespace kavorex
