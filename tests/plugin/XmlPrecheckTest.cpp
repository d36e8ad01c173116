#include "io/XmlPrecheck.h"

#include <gtest/gtest.h>

#include <string>

namespace kavorex
{
namespace
{
std::string nested (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a x=\"1\">";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

struct StructureCase
{
    std::string text;
    int limit;
    bool safe;
};

class XmlStructure : public ::testing::TestWithParam<StructureCase>
{};

struct Utf8Case
{
    std::string bytes;
    bool wellFormed;
};

class Utf8 : public ::testing::TestWithParam<Utf8Case>
{};
} // namespace

TEST_P (XmlStructure, CountsOnlyRealNestingAndRefusesInstructionsInsideElements)
{
    const auto& c = GetParam();
    EXPECT_EQ (xmlStructureIsSafe (c.text.data(), c.text.size(), c.limit), c.safe) << c.text.substr (0, 80);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, XmlStructure,
    ::testing::Values (
        StructureCase { "<a/>", 0, true }, StructureCase { "<a></a>", 0, false }, StructureCase { "<a></a>", 1, true },
        StructureCase { nested (3), 3, true }, StructureCase { nested (4), 3, false },
        // siblings do not add up; '>' may stand in a value, in either quote
        StructureCase { "<r><a/><b></b><c x='>'></c></r>", 2, true },
        // the prolog, comments and CDATA are not elements
        StructureCase { "<?xml version=\"1.0\"?><!DOCTYPE r><r><!-- <a><b><c> --><![CDATA[<a><b>]]></r>", 1, true },
        // after the root element only white space and comments
        StructureCase { std::string ("<r/>\n\0<x", 8), 1, true }, StructureCase { "<r></r><a><b><c>", 1, false },
        StructureCase { "<r/> <!-- end -->\n", 1, true }, StructureCase { "<r/>x", 1, false },
        // a terminator is searched after the whole opener, as the parser does
        StructureCase { "<?>\n<r/>\n<?x?><a>", 8, false }, StructureCase { "<!--><r/>-->", 8, false },
        StructureCase { "<r><![CDATA[]]></r>", 8, true }, StructureCase { "<!DOCTYPE r><!DOCTYPE s><r/>", 8, false },
        // unterminated or malformed text would fail to parse anyway
        StructureCase { "", 8, false }, StructureCase { "<r><s", 8, false }, StructureCase { "<r>", 8, false },
        StructureCase { "<r><!-- never closed", 8, false }, StructureCase { "text<r/>", 8, false },
        StructureCase { "<r a=1/>", 8, false }, StructureCase { "<r a=\"<\"/>", 8, false },
        StructureCase { "<r a=\"1\"b=\"2\"/>", 8, false }, StructureCase { "<r n.0\"/>", 8, false },
        // the recovery paths that still nested or looped
        StructureCase { nested (200000), 64, false }, StructureCase { "<r><?pi?>text</r>", 8, false },
        StructureCase { "<a b c=\"<x><x><x>\">", 8, false }, StructureCase { "<a <!-- /> -->>", 8, false },
        StructureCase { "<!DOCTYPE r [<!ENTITY e \"<a>\">]><r>&e;</r>", 8, false },
        // entities: the five named ones and numeric references only
        StructureCase { "<r a=\"&amp;&QUOT;&#65;&#x41;\">&lt;&gt;&apos;&#233;</r>", 1, true },
        StructureCase { "<r a=\"&amptonePitch\" b=\"x\"/>", 8, false },
        StructureCase { "<r a=\"&#x41=;\"/>", 8, false }, StructureCase { "<r>&#x</r>", 8, false },
        StructureCase { "<r>&e;</r>", 8, false }, StructureCase { "<r>a & b</r>", 8, false },
        // a numeric reference must name a character XML allows
        StructureCase { "<r>&#9;&#x10FFFF;&#xE000;</r>", 8, true }, StructureCase { "<r>&#0;</r>", 8, false },
        StructureCase { "<r>&#x1b;</r>", 8, false }, StructureCase { "<r>&#xD800;</r>", 8, false },
        StructureCase { "<r>&#xFFFE;</r>", 8, false }, StructureCase { "<r>&#x110000;</r>", 8, false },
        StructureCase { "<r>&#99999999999;</r>", 8, false }));

TEST_P (Utf8, AcceptsOnlyWellFormedSequencesUpToTheFirstZero)
{
    const auto& c = GetParam();
    EXPECT_EQ (isWellFormedUtf8 (c.bytes.data(), c.bytes.size()), c.wellFormed);
}

INSTANTIATE_TEST_SUITE_P (Cases, Utf8,
                          ::testing::Values (Utf8Case { "plain ASCII", true },
                                             Utf8Case { "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa5\x81", true },
                                             Utf8Case { "cut short \xe2\x82", false }, Utf8Case { "\xff", false },
                                             Utf8Case { "\xc3\x28", false }, Utf8Case { "\xc0\xaf", false }, // overlong
                                             Utf8Case { "\xed\xa0\x80", false },     // surrogate
                                             Utf8Case { "\xf4\x90\x80\x80", false }, // beyond U+10FFFF
                                             Utf8Case { std::string ("ok\0\xff", 4),
                                                        true }, // the parser stops at the zero
                                             Utf8Case { std::string ("\xe2\0\x82", 3), false }));

TEST (XmlPrecheck, RefusesControlCharactersAndNonCharacters)
{
    const struct
    {
        std::string text;
        bool safe;
    } cases[] = {
        { "<r a=\"\t\">\r\n</r>", true },  { "<r a=\"\x01\"/>", false },     { "<r>\x1b</r>", false },
        { "<r><!-- \x05 --></r>", false }, { "<r>\xef\xbf\xbe</r>", false }, // U+FFFE
        { "<r>\xc3\xa9</r>", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (xmlIsSafeToParse (c.text.data(), c.text.size()), c.safe) << c.text;
}

TEST (XmlPrecheck, BankFilesAndStatesAreFarBelowTheNestingLimit)
{
    // KavorexBank > Preset > Param and KAVOREX > PARAM.
    EXPECT_GT (kMaxXmlNesting, 3 * 8);
    const std::string bank =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<KavorexBank name=\"B &amp; &#233;\" version=\"1\">\n"
        "  <Preset name=\"P\" category=\"Kick\">\n    <Param id=\"level\" value=\"80\"/>\n  "
        "</Preset>\n</KavorexBank>\n";
    EXPECT_TRUE (xmlIsSafeToParse (bank.data(), bank.size()));
}
} // namespace kavorex
