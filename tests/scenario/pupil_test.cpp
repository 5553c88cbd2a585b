// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scenario.h"

namespace {

using driver::Box;
using driver::Key;

// The answers to draws 9, 0, 4, 7, one row per question, bits first.
// The one button of a message box: "OK", or the Cyrillic "ОК" of a Russian
// Windows' own boxes.
void expectOnlyOk(const Box& box)
{
    // The ASSERT keeps the index below within the list. It returns only from this helper, so the
    // calling test runs on after a failure here.
    ASSERT_EQ(box.buttons.size(), 1u);
    EXPECT_TRUE(box.buttons[0] == "OK" || box.buttons[0] == u8s(u8"ОК")) << box.buttons[0];
}

// The score after each question answered right.
const char8_t* const scores[4] = {u8"4 баллов", u8"8 баллов", u8"12 баллов", u8"16 баллов"};

// A draw plus one is the number of megabytes: draw 9 gives 10, hence 10 * 1024 = 10240 kilobytes,
// 10485760 bytes and 83886080 bits.
const char* rightAnswers[4][4] = {
    {"83886080", "10485760", "10240", "10"},
    {"8388608", "1048576", "1024", "1"},
    {"41943040", "5242880", "5120", "5"},
    {"67108864", "8388608", "8192", "8"},
};

TEST_F(Scenario, APupilTakesTheWholeTest)
{
    fixDraws({9, 0, 4, 7});
    EXPECT_EQ(ui.focused(*form), form->Button2) << "New is the one control that takes the focus";
    for (int question = 1; question <= 4; ++question) {
        SCOPED_TRACE(question);
        const std::size_t given = question - 1;
        ASSERT_TRUE(ui.visible(*form->Button2));
        if (question == 2)
            ui.press(*form->Button2, Key::Space);
        else
            ui.click(*form->Button2);

        EXPECT_EQ(text(*form->Label6), std::to_string(question) + ")");
        EXPECT_TRUE(ui.visible(*form->Button1));
        EXPECT_FALSE(ui.visible(*form->Button2));
        for (std::size_t row = 0; row < 4; ++row) {
            EXPECT_TRUE(ui.enabled(field(row)));
            EXPECT_EQ(text(field(row)), row == given ? rightAnswers[given][row] : "");
        }
        // The focus waits in the first field the pupil has to fill in.
        EXPECT_EQ(ui.focused(*form), &field(given == 0 ? 1 : 0));

        if (question == 2) {
            // By keyboard alone: Tab through the fields, Enter on Check.
            for (std::size_t row = 0; row < 4; ++row) {
                ASSERT_EQ(ui.focused(*form), &field(row));
                if (row != given)
                    ui.type(field(row), rightAnswers[given][row]);
                ui.press(field(row), Key::Tab);
            }
            ASSERT_EQ(ui.focused(*form), form->Button1);
            ui.press(*form->Button1, Key::Return);
        } else {
            for (std::size_t row = 0; row < 4; ++row) {
                if (row != given)
                    ui.type(field(row), rightAnswers[given][row]);
            }
            ui.click(*form->Button1);
        }

        EXPECT_EQ(text(*form->Label10), u8s(scores[given]));
        EXPECT_EQ(text(*form->Label5), u8s(u8"мегабайт = ") + rightAnswers[given][3]);
        EXPECT_FALSE(ui.visible(*form->Button1));
        EXPECT_EQ(ui.visible(*form->Button2), question < 4);
        // Check is gone: the focus moves to New, or once the test is over
        // to the first field, never into a hidden control.
        EXPECT_EQ(ui.focused(*form), question < 4 ? static_cast<TControl*>(form->Button2) : &field(0));
    }
    EXPECT_EQ(text(*form->Label8), "5");
    EXPECT_EQ(text(*form->Label2), u8s(u8"бит = 67108864"));
    EXPECT_TRUE(ui.visible(*form));
}

// Enter held on Check: it checks once, and its repeats do not press New,
// which took the focus, and take the revealed amounts away.
TEST_F(Scenario, HoldingEnterOnCheckKeepsTheAnswersShown)
{
    fixDraws({9});
    ui.click(*form->Button2);
    for (std::size_t row = 1; row < 4; ++row)
        ui.type(field(row), rightAnswers[0][row]);
    ui.hold(*form->Button1, Key::Return, 5);
    EXPECT_EQ(text(*form->Label6), "1)");
    EXPECT_EQ(text(*form->Label10), u8s(u8"4 баллов"));
    EXPECT_EQ(text(*form->Label5), u8s(u8"мегабайт = 10"));
    EXPECT_EQ(ui.focused(*form), form->Button2);

    // Pressed anew, New takes the next question.
    ui.press(*form->Button2, Key::Return);
    EXPECT_EQ(text(*form->Label6), "2)");
}

TEST_F(Scenario, TabVisitsTheControlsInTheirTabOrder)
{
    // Typing an empty string moves the focus to the start and leaves its text alone. Each Tab then
    // goes to whichever control really has the focus, so one wrong stop also shifts those after
    // it.
    const auto tabFrom = [&](TControl& start, std::vector<const TControl*> expected) {
        ui.type(start, "");
        ASSERT_EQ(ui.focused(*form), &start);
        for (std::size_t step = 0; step < expected.size(); ++step) {
            ui.press(*ui.focused(*form), driver::Key::Tab);
            EXPECT_EQ(ui.focused(*form), expected[step]) << "after Tab " << step + 1;
        }
    };
    // While a question is open: Check first, then the fields; New is hidden.
    ui.click(*form->Button2);
    // Five Tabs make a full round back to Edit2. Edit1 is a stop as well, though its bits are
    // given.
    tabFrom(field(1), {form->Edit3, form->Edit4, form->Button1, form->Edit1, form->Edit2});

    // Once it is checked New takes its place, between the third field and
    // the fourth.
    for (std::size_t row = 1; row < 4; ++row)
        ui.type(field(row), "1");
    // The fields have to be filled in, not right, for the question to close and New to return.
    ui.click(*form->Button1);
    tabFrom(field(2), {form->Button2, form->Edit4, form->Edit1});
}

TEST_F(Scenario, EmptyFieldsAreRefusedInAMessageBox)
{
    ui.click(*form->Button2);
    // The numbers here are those of 3 megabytes: 3072 kilobytes, 3145728 bytes, 25165824 bits.
    // Kilobytes are thus right from the start, and two fields stay empty.
    ui.type(field(2), "3072");
    const std::optional<Box> box = ui.expectBox([&] { ui.click(*form->Button1); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, u8s(u8"Тальвекс"));
    EXPECT_EQ(box->text, u8s(u8"Заполни все поля"));
    EXPECT_EQ(box->icon, Box::Icon::None);
    expectOnlyOk(*box);

    // The refusal writes 0 into the empty fields and leaves the given one as it was. The bare unit
    // label shows that no answer was revealed.
    EXPECT_EQ(text(field(0)), "25165824");
    EXPECT_EQ(text(field(1)), "0");
    EXPECT_EQ(text(field(3)), "0");
    EXPECT_EQ(text(unitLabel(0)), u8s(u8"бит"));
    EXPECT_EQ(text(*form->Label10), "");
    EXPECT_TRUE(ui.visible(*form->Button1));

    // End puts the caret behind the 0, so Backspace erases it; otherwise the digits typed next
    // would join it.
    for (std::size_t row : {1, 3}) {
        ui.press(field(row), Key::End);
        ui.press(field(row), Key::Backspace);
    }
    ui.type(field(1), "3145728");
    ui.type(field(3), "3");
    ui.click(*form->Button1);
    // Full points: the refused attempt cost nothing.
    EXPECT_EQ(text(*form->Label10), u8s(u8"4 баллов"));
}

TEST_F(Scenario, AFractionIsReportedAndCountsNothing)
{
    ui.click(*form->Button2);
    ui.type(field(1), "3145728");
    ui.type(field(2), "3.5");
    ui.type(field(3), "3");
    ASSERT_EQ(text(field(2)), "3,5");

    // Checked twice with the other fields right, so that points kept from a failed attempt would
    // push the score at the end above 4.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<Box> box = ui.expectBox([&] { ui.click(*form->Button1); });
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, u8s(u8"Тальвекс"));
        EXPECT_EQ(box->text, "'3,5' is not a valid integer value.");
        EXPECT_EQ(box->icon, Box::Icon::Error);
        expectOnlyOk(*box);
        EXPECT_EQ(text(unitLabel(2)), u8s(u8"килобайт")) << "the right answer leaked";
        EXPECT_EQ(text(*form->Label10), "");
        EXPECT_TRUE(ui.visible(*form->Button1));
        EXPECT_FALSE(ui.visible(*form->Button2));
    }

    // One Backspace for each character of "3,5".
    for (int i = 0; i < 3; ++i)
        ui.press(field(2), Key::Backspace);
    ui.type(field(2), "3072");
    ui.click(*form->Button1);
    EXPECT_EQ(text(*form->Label10), u8s(u8"4 баллов"));
    EXPECT_EQ(text(unitLabel(2)), u8s(u8"килобайт = 3072"));
    EXPECT_TRUE(ui.visible(*form->Button2));
}

} // namespace
