#include "io/NumberText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

TEST (NumberText, FiniteNumbersOnlyAndNoOverflowOnLongText)
{
    const struct
    {
        std::string text;
        std::optional<double> number;
        std::optional<float> floatValue;
    } cases[] = {
        { "40.0", 40.0, 40.0f },
        { " -12.5e1\n", -125.0, -125.0f },
        { "+3", 3.0, 3.0f },
        { "1E999" + std::string (100, '1'), std::nullopt, std::nullopt },
        { "-1e39", -1e39, std::numeric_limits<float>::lowest() }, // a double, held to the float range
        { "nan", std::nullopt, std::nullopt },
        { "-inf", std::nullopt, std::nullopt },
        { std::string (400, '9'), std::nullopt, std::nullopt },
        { "12abc", std::nullopt, std::nullopt },
        { "0x10", std::nullopt, std::nullopt },
        { "+-1", std::nullopt, std::nullopt },
        { "", std::nullopt, std::nullopt },
        { "1,5", std::nullopt, std::nullopt }, // never the locale's decimal comma
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (parseFiniteNumber (c.text), c.number) << c.text.substr (0, 40);
        EXPECT_EQ (parseFloatValue (c.text), c.floatValue) << c.text.substr (0, 40);
    }
}

TEST (NumberText, WholeNumbersRefuseOverflowAndIntegerSettingsAreHeld)
{
    EXPECT_EQ (parseWholeNumber ("-9223372036854775808"), std::numeric_limits<long long>::min());
    EXPECT_EQ (parseWholeNumber ("9223372036854775808"), std::nullopt);
    EXPECT_EQ (parseWholeNumber ("2.5"), std::nullopt);

    const struct
    {
        std::string text;
        int expected;
    } cases[] = { { "7", 2 },      { "1", 1 },   { "1.9", 1 }, { "-3", 0 }, { "99999999999999999999", 2 },
                  { "-1e300", 0 }, { "nan", 9 }, { "two", 9 } };
    for (const auto& c : cases)
        EXPECT_EQ (parseClampedInt (c.text, 0, 2, 9), c.expected) << c.text;
}
