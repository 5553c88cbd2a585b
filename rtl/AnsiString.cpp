// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtl/AnsiString.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Upper half of the code page; the lower half is ASCII.
constexpr std::array<char16_t, 64> upperFirst = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};
// 0xC0..0xFF are А..я, U+0410..U+044F, in order.
constexpr char16_t cyrillicA = 0x0410;

// Decodes one code point from UTF-8; a malformed sequence yields U+FFFD and
// consumes one byte, so encoding never stalls.
char32_t nextCodePoint(std::u8string_view text, std::size_t& at)
{
    // Stepping past the lead byte at once means that each early return below has consumed just
    // that byte; the bytes after it are then decoded on their own.
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    // Counts the continuation bytes to follow. Stray continuation bytes (80 to BF) and the leads
    // C0 and C1, which could only start overlong forms, get -1.
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    // The chain above gives F5 to FF a 2 through its test for E0 and up, so they are turned down
    // here.
    if (lead >= 0xF5)
        extra = -1;
    if (extra < 0 || at + extra > text.size())
        return 0xFFFD;
    // Keeps the payload bits of the lead: mask 1F for one continuation byte, 0F for two, 07 for
    // three.
    char32_t point = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms (E0 80 80 would give NUL), surrogates and points past
    // U+10FFFF are malformed too.
    constexpr char32_t shortest[] = {0, 0x80, 0x800, 0x10000};
    if (point < shortest[extra] || (point >= 0xD800 && point < 0xE000) || point > 0x10FFFF)
        return 0xFFFD;
    // Only a sequence that passed every test is consumed whole.
    at += extra;
    return point;
}

// Stops at three bytes because its callers pass what Decode returns, a single UTF-16 unit that is
// never a surrogate. U+2122, for example, becomes E2 84 A2.
void appendUtf8(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

} // namespace

namespace cp1251 {

char16_t Decode(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return static_cast<char16_t>(cyrillicA + (byte - 0xC0));
    return upperFirst[byte - 0x80];
}

// The reverse of Decode: U+0430 gives E0, and Decode(0xE0) gives U+0430 again. The table is not
// sorted by code point, hence the linear search.
char Encode(char32_t codePoint)
{
    if (codePoint < 0x80)
        return static_cast<char>(codePoint);
    if (codePoint >= cyrillicA && codePoint < cyrillicA + 64)
        return static_cast<char>(0xC0 + (codePoint - cyrillicA));
    const auto* found = std::find(upperFirst.begin(), upperFirst.end(), codePoint);
    if (found == upperFirst.end())
        return Unmappable;
    return static_cast<char>(0x80 + (found - upperFirst.begin()));
}

} // namespace cp1251

AnsiString::AnsiString(std::u8string_view utf8)
{
    bytes_.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();)
        bytes_ += cp1251::Encode(nextCodePoint(utf8, at));
}

AnsiString AnsiString::FromUtf8(std::string_view utf8)
{
    std::u8string units(utf8.size(), u8'\0');
    std::transform(utf8.begin(), utf8.end(), units.begin(), [](char byte) { return static_cast<char8_t>(byte); });
    return AnsiString(units);
}

// Takes the bytes as they are, with no check or conversion; all 256 values, NUL included, can be
// held.
AnsiString AnsiString::FromBytes(std::string_view cp1251)
{
    AnsiString text;
    text.bytes_ = cp1251;
    return text;
}

AnsiString AnsiString::FromUtf16(std::u16string_view text)
{
    AnsiString result;
    result.bytes_.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        // A surrogate pair yields one '?' and a lone surrogate also one, so the result never has
        // more characters than the input has units. After a pair is skipped, unit still holds its
        // high half, which is what selects the '?' below.
        const bool highSurrogate = unit >= 0xD800 && unit < 0xDC00;
        if (highSurrogate && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] < 0xE000)
            ++at; // a pair beyond the BMP: never in the code page
        result.bytes_ += (unit >= 0xD800 && unit < 0xE000) ? cp1251::Unmappable : cp1251::Encode(unit);
    }
    return result;
}

// One unit for each byte, so positions and lengths match those of the CP1251 text.
std::u16string AnsiString::ToUtf16() const
{
    std::u16string text(bytes_.size(), u'\0');
    std::transform(bytes_.begin(), bytes_.end(), text.begin(),
                   [](char byte) { return cp1251::Decode(static_cast<unsigned char>(byte)); });
    return text;
}

std::string AnsiString::ToUtf8() const
{
    std::string text;
    // Two bytes suit Cyrillic letters. Signs such as the dash U+2014 take three, so a text full of
    // them can still outgrow this.
    text.reserve(bytes_.size() * 2);
    for (const char byte : bytes_)
        appendUtf8(text, cp1251::Decode(static_cast<unsigned char>(byte)));
    return text;
}
