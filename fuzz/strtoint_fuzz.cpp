// SPDX-License-Identifier: GPL-3.0-or-later
// StrToInt against a reference built on std::from_chars with the same
// rules: an optional '+' or '-', then decimal digits only, within 32 bits.

#include "Require.h"
#include "rtl/SysUtils.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

// Gives the value StrToInt should return for these bytes, or nullopt where it should throw.
// from_chars takes a leading '-' but no '+', so the plus is stripped first; "+-5" must be refused
// here, or the rest would parse as -5.
std::optional<std::int32_t> reference(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, a lone sign and overflow set error; "12a" parses but leaves end before the last
    // byte.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const AnsiString text = AnsiString::FromBytes(bytes);
    const std::optional<std::int32_t> expected = reference(bytes);
    try {
        const std::int32_t value = StrToInt(text);
        REQUIRE(expected && *expected == value);
        // IntToStr writes no plus sign or leading zeros, so "+7", "007" and "-05" are excused from
        // the round trip. A parsed text is never empty, so front() has a byte to read.
        REQUIRE(IntToStr(value) == text || text.Bytes().front() == '0' || text.Bytes().front() == '+' ||
                text.Bytes().substr(0, 2) == "-0");
    } catch (const EConvertError& error) {
        REQUIRE(!expected);
        REQUIRE(error.Message() == AnsiString(u8"'") + text + u8"' is not a valid integer value");
    }
    return 0;
}
