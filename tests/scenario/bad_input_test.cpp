// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scenario.h"

namespace {

using driver::Box;
using driver::Key;

// An edit box holds at most this many characters, as both toolkits' own do by
// default; a longer paste is cut there.
constexpr std::size_t fieldLimit = 32767;

const std::string notAnInteger = "' is not a valid integer value.";

// The kilobytes left for the test.
class BadInput : public Scenario {
protected:
    void SetUp() override
    {
        Scenario::SetUp();
        if (!ui.offers(driver::Facility::Clipboard))
            GTEST_SKIP() << "no clipboard to paste from here";
        answerAllButTheKilobytes();
    }
    // Replaces the whole text of an edit box by a paste.
    void replace(TEdit& edit, const std::string& pasted)
    {
        ui.select(edit, 0, static_cast<int>(text(edit).size()));
        ui.paste(edit, pasted);
    }
};

// A text a pupil can only paste into the kilobytes, and what the check
// makes of it: the error report (its whole text), or the number it spells
// counted as the score shows it.
struct Pasted {
    const char* name;
    std::string text, inField, report, score;
};

void PrintTo(const Pasted& pasted, std::ostream* out) { *out << pasted.name; }

std::string sevens(std::size_t count) { return std::string(count, '7'); }

// Long texts compared without printing them whole.
::testing::AssertionResult sameText(const std::string& shown, const std::string& expected)
{
    if (shown == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "shows " << shown.size() << " bytes from \"" << shown.substr(0, 40)
                                         << "\", expected " << expected.size() << " from \"" << expected.substr(0, 40)
                                         << "\"";
}

std::vector<Pasted> pastedTexts()
{
    const std::string tabAndControl = u8s(u8"три\t\x01тысячи");
    return {
        {"FortyThousandDigits", sevens(40000), sevens(fieldLimit),
         "'" + sevens(149) + u8s(u8"…") + sevens(119) + notAnInteger, ""},
        {"WordsAndControlCharacters", tabAndControl, tabAndControl, "'" + tabAndControl + notAnInteger, ""},
        {"Beyond32Bits", "30720000000000000000", "30720000000000000000", "'30720000000000000000" + notAnInteger, ""},
        {"LeadingSpace", " 3072", " 3072", "' 3072" + notAnInteger, ""},
        {"TrailingSpace", "3072 ", "3072 ", "'3072 " + notAnInteger, ""},
        {"Hexadecimal", "0x0C00", "0x0C00", "'0x0C00" + notAnInteger, ""},
        {"MinusZero", "-0", "-0", "", u8s(u8"3 баллов")},
        {"PlusFive", "+5", "+5", "", u8s(u8"3 баллов")},
        {"PlusTheRightAnswer", "+3072", "+3072", "", u8s(u8"4 баллов")},
    };
}

class BadPaste : public BadInput, public ::testing::WithParamInterface<Pasted> {};

TEST_P(BadPaste, IsReportedOrReadAsANumber)
{
    const Pasted& pasted = GetParam();
    ui.paste(field(2), pasted.text);
    EXPECT_TRUE(sameText(text(field(2)), pasted.inField));

    const std::optional<Box> box = ui.expectBox([&] { ui.click(*form->Button1); });
    ASSERT_EQ(box.has_value(), !pasted.report.empty()) << (box ? box->text : "no box");
    if (box) {
        EXPECT_EQ(box->icon, Box::Icon::Error);
        EXPECT_EQ(box->text, pasted.report);
        // Nothing revealed, nothing counted, Check still offered.
        EXPECT_EQ(text(unitLabel(2)), u8s(u8"килобайт"));
        EXPECT_EQ(text(*form->Label10), "");
        EXPECT_TRUE(ui.visible(*form->Button1));
        EXPECT_FALSE(ui.visible(*form->Button2));
    } else {
        EXPECT_EQ(text(unitLabel(2)), u8s(u8"килобайт = 3072"));
        EXPECT_EQ(text(*form->Label10), pasted.score);
        EXPECT_FALSE(ui.visible(*form->Button1));
        EXPECT_TRUE(ui.visible(*form->Button2));
    }
}

INSTANTIATE_TEST_SUITE_P(Pasted, BadPaste, ::testing::ValuesIn(pastedTexts()),
                         [](const ::testing::TestParamInfo<Pasted>& info) { return info.param.name; });

// A megabyte pasted stops at the limit; the field goes on taking keys, and
// the check reports it as any other number.
TEST_F(BadInput, AMegabytePastedStopsAtTheLimit)
{
    ui.paste(field(2), sevens(1 << 20));
    EXPECT_TRUE(sameText(text(field(2)), sevens(fieldLimit)));
    ui.type(field(2), "5");
    EXPECT_TRUE(sameText(text(field(2)), sevens(fieldLimit))) << "a key went past the limit";
    ui.press(field(2), Key::Backspace);
    ui.type(field(2), "5");
    EXPECT_TRUE(sameText(text(field(2)), sevens(fieldLimit - 1) + "5"));

    const std::optional<Box> box = ui.expectBox([&] { ui.click(*form->Button1); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->icon, Box::Icon::Error);
    EXPECT_EQ(box->text, "'" + sevens(149) + u8s(u8"…") + sevens(118) + "5" + notAnInteger);
    EXPECT_EQ(text(*form->Label10), "");

    // Still answering: the right kilobytes pass.
    replace(field(2), "3072");
    ui.click(*form->Button1);
    EXPECT_EQ(text(*form->Label10), u8s(u8"4 баллов"));
}

TEST_F(BadInput, RepeatedChecksAfterAFailureCountNothing)
{
    ui.type(field(2), "3.5");
    for (int click = 0; click < 40; ++click) {
        const std::optional<Box> box = ui.expectBox([&] { ui.click(*form->Button1); });
        ASSERT_TRUE(box) << click;
    }
    EXPECT_EQ(text(*form->Label10), "");

    replace(field(2), "3072");
    ui.click(*form->Button1);
    EXPECT_EQ(text(*form->Label10), u8s(u8"4 баллов"));
}

} // namespace
