// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/Quiz.h"

#include "rtl/Keys.h"

#include <array>

namespace quiz {

namespace {

constexpr std::array<char, 256> keyTable = [] {
    std::array<char, 256> table{}; // everything else is dropped
    table[static_cast<unsigned char>(keys::Backspace)] = keys::Backspace;
    for (char digit = '0'; digit <= '9'; ++digit)
        table[static_cast<unsigned char>(digit)] = digit;
    // Pupils used to a decimal point get the comma the answers are written with.
    table[static_cast<unsigned char>('.')] = ',';
    return table;
}();

} // namespace

char filterKey(char key) { return keyTable[static_cast<unsigned char>(key)]; }

} // namespace quiz
