// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtl/AnsiString.h"

#include "SystemCp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1251, EveryByteDecodesAsTheSystemDecodesIt)
{
    for (int byte = 0; byte < 256; ++byte) {
        std::u16string expected;
        const bool ok = systemDecodeCp1251(static_cast<unsigned char>(byte), expected);
        if (byte == 0x98) {
            // Unassigned in the code page: iconv refuses it, Windows passes
            // it through; we keep it as U+0098 so that no text is lost on
            // the way to the window.
            EXPECT_EQ(cp1251::Decode(0x98), u'\u0098');
            if (ok) {
                EXPECT_EQ(expected, u"\u0098");
            }
            continue;
        }
        ASSERT_TRUE(ok) << byte;
        ASSERT_EQ(expected.size(), 1u) << byte;
        EXPECT_EQ(cp1251::Decode(static_cast<unsigned char>(byte)), expected[0]) << "byte " << byte;
    }
}

TEST(Cp1251, EveryByteSurvivesTheRoundTripThroughUnicode)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const AnsiString text = AnsiString::FromBytes(all);
    EXPECT_EQ(AnsiString::FromUtf16(text.ToUtf16()), text);
}

TEST(Cp1251, SourceTextsAreEncodedFromUtf8)
{
    const AnsiString caption(u8"мегабайт Ёё №");
    EXPECT_EQ(caption.Bytes(), "\xEC\xE5\xE3\xE0\xE1\xE0\xE9\xF2 \xA8\xB8 \xB9");
    EXPECT_EQ(caption.ToUtf8(), reinterpret_cast<const char*>(u8"мегабайт Ёё №"));
    EXPECT_EQ(caption.ToUtf16(), u"мегабайт Ёё №");
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(AnsiString(u8"ä漢😀").Bytes(), "???");
    EXPECT_EQ(AnsiString::FromUtf16(u"a\U0001F600b\xD800").Bytes(), "a?b?");
}

TEST(Cp1251, MalformedUtf8IsNoCharacter)
{
    // Each malformed byte is one unknown character; what follows it is read
    // afresh.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a\xC3", "a?"},                       // cut short
        {"\xC3(", "?("},                       // no continuation byte
        {"\x80\xBF", "??"},                   // a continuation byte alone
        {"\xC0\x80", "??"},                   // NUL, overlong
        {"\xC1\xBF", "??"},                   // overlong
        {"\xE0\x80\x80", "???"},             // NUL, overlong
        {"\xE0\x90\x90", "???"},             // U+0410 А, overlong
        {"\xF0\x80\x80\x80", "????"},       // overlong
        {"\xED\xA0\x80", "???"},             // a surrogate
        {"\xED\xBF\xBF", "???"},             // a surrogate
        {"\xF4\x90\x80\x80", "????"},       // past U+10FFFF
        {"\xF5\x80\x80\x80", "????"},
        {"\xD0\x90\xE2\x84\x96", "\xC0\xB9"}, // А№: well formed, for contrast
        {"\xED\x9F\xBF\xEE\x80\x80", "??"}, // U+D7FF, U+E000: well formed, not in the code page
    };
    for (const auto& [utf8, bytes] : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(utf8)));
        EXPECT_EQ(AnsiString::FromUtf8(utf8).Bytes(), bytes);
    }
    EXPECT_EQ(AnsiString::FromUtf8(std::string_view("a\0b", 3)).Bytes(), std::string_view("a\0b", 3));
}

} // namespace
