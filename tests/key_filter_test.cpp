// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/Quiz.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyFilter, OnlyDigitsBackspaceAndTheDecimalPointGetThrough)
{
    for (int code = 0; code < 256; ++code) {
        const char key = static_cast<char>(code);
        char expected = 0;
        if ((key >= '0' && key <= '9') || code == 8)
            expected = key;
        if (key == '.')
            expected = ',';
        EXPECT_EQ(quiz::filterKey(key), expected) << "code " << code;
    }
}

} // namespace
