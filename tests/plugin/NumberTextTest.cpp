#include "io/NumberText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace kavorex
{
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
        { "1E-999" + std::string (100, '1'), 0.0, 0.0f },
        { "-1e39", -1e39, std::numeric_limits<float>::lowest() }, // a double, held to the float range
        { "nan", std::nullopt, std::nullopt },
        { "-inf", std::nullopt, std::nullopt },
        { std::string (400, '9'), std::nullopt, std::nullopt },
        { "12abc", std::nullopt, std::nullopt },
        { "0x10", std::nullopt, std::nullopt },
        { "+-1", std::nullopt, std::nullopt },
        { "", std::nullopt, std::nullopt },
        { "1,5", std::nullopt, std::nullopt }, // never the locale's decimal comma
        // Too small for a double is 0, as a denormal double is 0 as a float.
        { "1e-320", 1e-320, 0.0f },
        { "1e-400", 0.0, 0.0f },
        { "-2.5E-400", 0.0, 0.0f },
        { "0." + std::string (400, '0') + "1", 0.0, 0.0f },
        { "0.1e-99999999999999999999", 0.0, 0.0f },
        { std::string (400, '0') + ".5e-400", 0.0, 0.0f },
        { "1" + std::string (400, '0') + "e-100", 1e300, std::numeric_limits<float>::max() },
        { "1" + std::string (500, '0') + "e-100", std::nullopt, std::nullopt }, // 1e400: too large
        { "0." + std::string (500, '0') + "1e400", 1e-101, 0.0f },
        { "1e400", std::nullopt, std::nullopt },
        { "1e-400x", std::nullopt, std::nullopt },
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
    } cases[] = { { "7", 2 },      { "1", 1 },   { "1.9", 1 }, { "-3", 0 },    { "99999999999999999999", 2 },
                  { "-1e300", 0 }, { "nan", 9 }, { "two", 9 }, { "1e-400", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (parseClampedInt (c.text, 0, 2, 9), c.expected) << c.text;
}
} // namespace kavorex
