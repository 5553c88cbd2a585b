// SPDX-License-Identifier: GPL-3.0-or-later
// CP1251 text to Unicode and back: every byte string survives both round
// trips, and what leaves for the window system is well-formed Unicode.

#include "Require.h"
#include "rtl/AnsiString.h"

#include <string>

namespace {

bool wellFormedUtf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        char32_t point = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 2 && point < 0x80) || (length == 3 && point < 0x800);
        if (overlong || (point >= 0xD800 && point < 0xE000))
            return false;
        at += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const AnsiString text = AnsiString::FromBytes(bytes);

    const std::u16string wide = text.ToUtf16();
    REQUIRE(wide.size() == bytes.size());
    for (const char16_t unit : wide)
        REQUIRE(unit < 0xD800 || unit >= 0xE000);
    REQUIRE(AnsiString::FromUtf16(wide) == text);

    const std::string utf8 = text.ToUtf8();
    REQUIRE(wellFormedUtf8(utf8));
    REQUIRE(AnsiString(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size())) == text);

    // The same bytes read as UTF-8 or UTF-16 from outside: never a crash,
    // and never more characters out than went in.
    const AnsiString fromUtf8(std::u8string_view(reinterpret_cast<const char8_t*>(data), size));
    REQUIRE(fromUtf8.Length() <= size);
    const std::u16string units(reinterpret_cast<const char16_t*>(data), size / 2);
    REQUIRE(AnsiString::FromUtf16(units).Length() <= units.size());
    return 0;
}
