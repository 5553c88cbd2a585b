// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scenario.h"

namespace {

using driver::Box;

// Texts a pupil can only paste. Each either fails the check with the
// conversion-error report naming it, or is read as the number it spells.
struct Pasted {
    std::string text;
    bool reported;
};

class BadInput : public Scenario {
protected:
    void SetUp() override
    {
        Scenario::SetUp();
        ui.click(*form->Button2); // 3 megabytes; bits are given
        ui.type(field(1), "3145728");
        ui.type(field(3), "3");
    }
    void replace(TEdit& edit, const std::string& pasted)
    {
        edit.SetText(AnsiString());
        ui.paste(edit, pasted);
    }
};

TEST_F(BadInput, PastedTextsAreReportedOrReadAsNumbers)
{
    // As long as a field holds.
    const std::string digits(TEdit::MaxLength, '7');
    const Pasted cases[] = {
        {digits, true},
        {u8s(u8"три\t\x01тысячи"), true},
        {"30720000000000000000", true},
        {" 3072", true},
        {"3072 ", true},
        {"0x0C00", true},
        {"-0", false},
        {"+5", false},
        {"+3072", false},
    };
    for (const Pasted& pasted : cases) {
        SCOPED_TRACE(pasted.text.substr(0, 40));
        replace(field(2), pasted.text);
        const std::string inField = text(field(2));
        ASSERT_EQ(inField.size(), pasted.text.size()) << "the field cut the pasted text";
        const std::optional<Box> box = ui.expectBox([&] { ui.click(*form->Button1); });
        EXPECT_EQ(box.has_value(), pasted.reported);
        if (pasted.reported && box) {
            EXPECT_EQ(box->icon, Box::Icon::Error);
            EXPECT_TRUE(box->text.starts_with("'" + inField.substr(0, 100)));
            EXPECT_TRUE(box->text.ends_with(inField.substr(inField.size() - std::min<std::size_t>(100, inField.size())) +
                                            "' is not a valid integer value."));
            EXPECT_LE(box->text.size(), 600u);
            EXPECT_EQ(QuizState.tally, 0);
            EXPECT_EQ(text(unitLabel(2)), u8s(u8"килобайт"));
            EXPECT_TRUE(ui.visible(*form->Button1));
        } else if (!pasted.reported) {
            // Read as a number: counted once, the rest right.
            EXPECT_EQ(QuizState.tally, pasted.text == "+3072" ? 4 : 3);
            EXPECT_FALSE(ui.visible(*form->Button1));
            QuizState.tally = 0;
            form->Button1->SetVisible(true);
            form->Button2->SetVisible(false);
        }
    }
}

// A megabyte is pasted and reported at once, in a box that shows its start
// and its end.
TEST_F(BadInput, AMegabytePastedIsReportedShortened)
{
    const std::string megabyte(1 << 20, '7');
    replace(field(2), megabyte);
    ASSERT_EQ(text(field(2)).size(), std::size_t{TEdit::MaxLength}) << "the field holds as much as it can";
    const std::optional<Box> box = ui.expectBox([&] { ui.click(*form->Button1); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->icon, Box::Icon::Error);
    EXPECT_TRUE(box->text.starts_with("'" + megabyte.substr(0, 100)));
    EXPECT_TRUE(box->text.ends_with(megabyte.substr(0, 100) + "' is not a valid integer value."));
    EXPECT_LE(box->text.size(), 600u);
}

TEST_F(BadInput, RepeatedChecksAfterAFailureCountNothing)
{
    ui.type(field(2), "3.5");
    for (int click = 0; click < 40; ++click) {
        const std::optional<Box> box = ui.expectBox([&] { ui.click(*form->Button1); });
        ASSERT_TRUE(box) << click;
    }
    EXPECT_EQ(QuizState.tally, 0);
    EXPECT_EQ(text(*form->Label10), "");

    replace(field(2), "3072");
    ui.click(*form->Button1);
    EXPECT_EQ(QuizState.tally, 4);
    EXPECT_EQ(text(*form->Label10), u8s(u8"4 баллов"));
}

TEST(ErrorReport, LongMessagesLoseTheirMiddle)
{
    const AnsiString shortText(u8"'3,5' is not a valid integer value.");
    EXPECT_EQ(ShortenedForDisplay(shortText), shortText);
    const AnsiString longText = AnsiString::FromBytes(std::string(1000, '7')) + u8" конец";
    const AnsiString shown = ShortenedForDisplay(longText);
    EXPECT_EQ(shown.Length(), 301u);
    EXPECT_EQ(shown.Bytes().substr(0, 150), std::string(150, '7'));
    EXPECT_EQ(shown.ToUtf8().substr(150, 3), "…");
    EXPECT_TRUE(shown.ToUtf8().ends_with(" конец"));
}

} // namespace
