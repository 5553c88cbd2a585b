// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtl/SysUtils.h"

#include <charconv>
#include <limits>
#include <string>

namespace {

template <typename Integer>
AnsiString decimalText(Integer value)
{
    // The longest 64-bit value takes 20 characters with its sign, so to_chars has room and its
    // error code needs no look.
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    return AnsiString::FromBytes(std::string_view(digits, end - digits));
}

[[noreturn]] void notAnInteger(const AnsiString& text)
{
    throw EConvertError(AnsiString(u8"'") + text + AnsiString(u8"' is not a valid integer value"));
}

} // namespace

AnsiString IntToStr(std::int32_t value) { return decimalText(value); }
AnsiString IntToStr(std::int64_t value) { return decimalText(value); }

std::int32_t StrToInt(const AnsiString& text)
{
    const std::string& bytes = text.Bytes();
    std::size_t at = 0;
    const bool negative = !bytes.empty() && bytes[0] == '-';
    if (!bytes.empty() && (bytes[0] == '-' || bytes[0] == '+'))
        at = 1;
    // An empty text and a lone sign both end here, with no digit left to read.
    if (at == bytes.size())
        notAnInteger(text);

    // Accumulate the magnitude, negatively, so that the most negative value
    // parses without overflow.
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;
    for (; at < bytes.size(); ++at) {
        const char digit = bytes[at];
        if (digit < '0' || digit > '9')
            notAnInteger(text);
        value = value * 10 - (digit - '0');
        // Tested after each digit, so a long text stops at the first step out of range, well
        // before the 64-bit value could overflow.
        if (value < lowest)
            notAnInteger(text);
    }
    if (!negative) {
        // "2147483648" passes the loop as -2147483648, the lowest value allowed; turned positive,
        // it is one above the maximum and is refused here.
        value = -value;
        if (value > std::numeric_limits<std::int32_t>::max())
            notAnInteger(text);
    }
    return static_cast<std::int32_t>(value);
}
