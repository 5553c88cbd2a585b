// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

// 8-bit text in Windows code page 1251, the encoding every text of the
// program is kept in. Sources spell texts in UTF-8 (u8"..."); they are
// encoded once, on construction. Conversion back to Unicode happens only
// where text leaves for the window system.
class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char8_t* utf8) : AnsiString(std::u8string_view(utf8)) {}
    AnsiString(std::u8string_view utf8);

    // Bytes that already are CP1251.
    static AnsiString FromBytes(std::string_view cp1251);
    static AnsiString FromUtf16(std::u16string_view text);
    // UTF-8 held in plain chars, such as an exception's what().
    static AnsiString FromUtf8(std::string_view utf8);

    const std::string& Bytes() const { return bytes_; }
    std::size_t Length() const { return bytes_.size(); }
    bool IsEmpty() const { return bytes_.empty(); }

    std::u16string ToUtf16() const;
    std::string ToUtf8() const;

    AnsiString& operator+=(const AnsiString& other)
    {
        bytes_ += other.bytes_;
        return *this;
    }
    friend AnsiString operator+(AnsiString left, const AnsiString& right) { return left += right; }
    friend bool operator==(const AnsiString&, const AnsiString&) = default;

private:
    std::string bytes_;
};

namespace cp1251 {
// Every byte decodes: 0x98, which the code page leaves unassigned, maps to
// U+0098 as on Windows, so a decoded text always encodes back to its bytes.
char16_t Decode(unsigned char byte);
// Characters the code page cannot hold become '?'.
constexpr char Unmappable = '?';
char Encode(char32_t codePoint);
} // namespace cp1251

// Lets test frameworks print texts readably.
inline std::ostream& operator<<(std::ostream& out, const AnsiString& text) { return out << text.ToUtf8(); }
