#include "core/XmlNesting.h"

#include <gtest/gtest.h>

#include <string>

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

struct NestingCase
{
    std::string text;
    int limit;
    bool within;
};

class XmlNesting : public ::testing::TestWithParam<NestingCase>
{
};
} // namespace

TEST_P (XmlNesting, CountsOnlyRealElementNesting)
{
    const auto& c = GetParam();
    EXPECT_EQ (xmlNestingWithin (c.text.data(), c.text.size(), c.limit), c.within) << c.text.substr (0, 80);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, XmlNesting,
    ::testing::Values (NestingCase { "", 0, true }, NestingCase { "<a/>", 0, true }, NestingCase { "<a></a>", 0, false },
                       NestingCase { nested (3), 3, true }, NestingCase { nested (4), 3, false },
                       // siblings do not add up
                       NestingCase { "<r><a/><b></b><c x='>'></c></r>", 2, true },
                       // declarations, comments, CDATA and quoted '<' or '>' are not elements
                       NestingCase { "<?xml version=\"1.0\"?><!DOCTYPE r><r><!-- <a><b><c> --><![CDATA[<a><b>]]></r>", 1, true },
                       NestingCase { "<r v=\"<a><b>\" w='/>'><s/></r>", 1, true },
                       // unterminated input stops at its end
                       NestingCase { "<r><s", 2, true }, NestingCase { "<r><s", 1, false },
                       NestingCase { "<r><!-- never closed <a><b><c>", 1, true },
                       NestingCase { nested (200000), 64, false }));

TEST (XmlNestingLimit, BankFilesAndStatesAreFarBelowIt)
{
    // KavorexBank > Preset > Param and KAVOREX > PARAM.
    EXPECT_GT (kMaxXmlNesting, 3 * 8);
}
