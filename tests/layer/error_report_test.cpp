// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a message box: a message too long to lay out and read keeps
// its first and last 150 characters around an ellipsis.

#include "vcl/Boxes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string repeated(const std::string& utf8, std::size_t times)
{
    std::string result;
    for (std::size_t i = 0; i < times; ++i)
        result += utf8;
    return result;
}

struct Shortening {
    const char* what;
    std::string message, shown; // UTF-8
};

TEST(ErrorReport, LongMessagesLoseTheirMiddle)
{
    const std::string sevens = "7";
    const std::string report = "' is not a valid integer value.";
    const Shortening cases[] = {
        {"a short report, whole", "'3,5" + report, "'3,5" + report},
        {"301 characters, whole", repeated(sevens, 301), repeated(sevens, 301)},
        {"302 characters, one ellipsis for two", "A" + repeated(sevens, 300) + "Z",
         "A" + repeated(sevens, 149) + "…" + repeated(sevens, 149) + "Z"},
        // Counted in characters, not in UTF-8's bytes.
        {"Cyrillic", repeated("я", 151) + repeated("ё", 151), repeated("я", 150) + "…" + repeated("ё", 150)},
        {"a full field quoted", "'" + repeated(sevens, 32767) + report,
         "'" + repeated(sevens, 149) + "…" + repeated(sevens, 119) + report},
        {"a megabyte with a word at its end", repeated(sevens, 1 << 20) + " конец",
         repeated(sevens, 150) + "…" + repeated(sevens, 144) + " конец"},
    };
    for (const Shortening& shortening : cases) {
        SCOPED_TRACE(shortening.what);
        EXPECT_EQ(ShortenedForDisplay(AnsiString::FromUtf8(shortening.message)).ToUtf8(), shortening.shown);
    }
}

} // namespace
