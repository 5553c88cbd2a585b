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
    // Malformed UTF-8 is not a character either.
    EXPECT_EQ(AnsiString(std::u8string_view(u8"a\xC3", 2)).Bytes(), "a?");
}

} // namespace
