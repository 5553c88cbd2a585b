// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/Quiz.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(KeyFilter, OnlyDigitsBackspaceAndTheDecimalPointGetThrough)
{
    // Every key that passes, and what it becomes; all the others are dropped.
    const std::map<int, char> passing = {
        {8, 8},     {'0', '0'}, {'1', '1'}, {'2', '2'}, {'3', '3'}, {'4', '4'},
        {'5', '5'}, {'6', '6'}, {'7', '7'}, {'8', '8'}, {'9', '9'}, {'.', ','},
    };
    for (int code = 0; code < 256; ++code) {
        const auto found = passing.find(code);
        const char expected = found == passing.end() ? 0 : found->second;
        EXPECT_EQ(quiz::filterKey(static_cast<char>(code)), expected) << "code " << code;
    }
}

} // namespace
