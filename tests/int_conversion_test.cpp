// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// The lowest value of each width has no positive counterpart in that width, so a conversion that
// negated it before taking the digits would overflow.
TEST(IntToStr, PlainDecimalDigits)
{
    EXPECT_EQ(IntToStr(std::int32_t{0}).Bytes(), "0");
    EXPECT_EQ(IntToStr(std::int32_t{-7}).Bytes(), "-7");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::min()).Bytes(), "-2147483648");
    EXPECT_EQ(IntToStr(std::int64_t{83886080}).Bytes(), "83886080");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::max()).Bytes(), "9223372036854775807");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()).Bytes(), "-9223372036854775808");
}

struct Parsed {
    const char* text;
    std::int32_t value;
};

TEST(StrToInt, AcceptsDecimalIntegersThatFit32Bits)
{
    // Leading zeros are padding and don't mark octal: "03072" is 3072. The last text is 22
    // characters long yet fits, so the range is judged by value, not by length.
    const Parsed cases[] = {
        {"0", 0},
        {"00", 0},
        {"03072", 3072},
        {"83886080", 83886080},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-0", 0},
        {"+5", 5},
        {"0000000000002147483647", 2147483647},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(StrToInt(AnsiString::FromBytes(text)), value) << text;
}

TEST(StrToInt, RefusesEverythingElseNamingTheText)
{
    // Includes the first value past each end of the range, 2147483648 and -2147483649. Spaces and
    // a line break count as errors too, on either side of the digits.
    const char* cases[] = {
        "", "-", "+", "3,5", "3.5", "2147483648", "-2147483649", "99999999999999999999", " 5", "5 ",
        "$10", "0x10", "1e3", "--1", "+-1", "\xE1\xE8\xF2", "12\n",
    };
    for (const char* text : cases) {
        const AnsiString input = AnsiString::FromBytes(text);
        try {
            StrToInt(input);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // texts run.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), AnsiString(u8"'") + input + u8"' is not a valid integer value");
        }
    }
}

} // namespace
