// SPDX-License-Identifier: GPL-3.0-or-later
// The key filter lets through nothing but backspace, digits and the comma
// that a full stop becomes.

#include "Require.h"
#include "quiz/Quiz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const char key = static_cast<char>(data[i]);
        const char result = quiz::filterKey(key);
        const bool digit = result >= '0' && result <= '9';
        REQUIRE(result == 0 || result == 8 || digit || result == ',');
        REQUIRE((result == ',') == (key == '.'));
        REQUIRE(result == 0 || result == ',' || result == key);
    }
    return 0;
}
