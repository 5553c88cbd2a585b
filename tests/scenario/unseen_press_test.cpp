// SPDX-License-Identifier: GPL-3.0-or-later
// Another program can send a click to any button, and a screen reader
// press one, shown or not, even behind a box: a button the pupil cannot
// reach does nothing.
#include "Scenario.h"

#include <utility>

namespace {

TEST_F(Scenario, AHiddenButtonPressedFromOutsideDoesNothing)
{
    fixDraws({9});
    ui.click(*form->Button2);
    ui.type(field(1), "10485760");
    ui.type(field(2), "10240");
    ui.type(field(3), "10");
    ui.click(*form->Button1);
    ASSERT_EQ(text(*form->Label10), u8s(u8"4 баллов"));
    ASSERT_FALSE(ui.visible(*form->Button1));

    // Check, hidden once it has counted: the score stays.
    for (int press = 0; press < 5; ++press)
        ui.pressFromOutside(*form->Button1);
    EXPECT_EQ(text(*form->Label10), u8s(u8"4 баллов"));

    // New, hidden while a question is open: the question stays.
    ui.click(*form->Button2);
    ASSERT_EQ(text(*form->Label6), "2)");
    ASSERT_FALSE(ui.visible(*form->Button2));
    for (int press = 0; press < 5; ++press)
        ui.pressFromOutside(*form->Button2);
    EXPECT_EQ(text(*form->Label6), "2)");
    EXPECT_EQ(text(field(3)), "");

    // Shown, it still answers a press from outside.
    ui.type(field(0), "83886080");
    ui.type(field(2), "10240");
    ui.type(field(3), "10");
    ASSERT_TRUE(ui.visible(*form->Button1));
    ui.pressFromOutside(*form->Button1);
    EXPECT_EQ(text(*form->Label10), u8s(u8"8 баллов"));
    EXPECT_FALSE(ui.visible(*form->Button1));
}

TEST_F(Scenario, ADisabledButtonPressedFromOutsideDoesNothing)
{
    ui.click(*form->Button2);
    ASSERT_EQ(text(*form->Label6), "1)");
    form->Button2->SetEnabled(false);
    for (int press = 0; press < 3; ++press)
        ui.pressFromOutside(*form->Button2);
    EXPECT_EQ(text(*form->Label6), "1)");
}

TEST_F(Scenario, APressFromOutsideBehindABoxOpensNoOtherBox)
{
    ui.click(*form->Button2);
    const std::string score = text(*form->Label10);
    const std::vector<driver::Box> boxes = ui.expectBoxes([&] { ui.click(*form->Button1); }, [&] {
        for (int press = 0; press < 3; ++press)
            ui.pressFromOutside(*form->Button1);
    });
    ASSERT_EQ(boxes.size(), 1u) << "boxes opened over the box";
    EXPECT_EQ(boxes.front().text, u8s(u8"Заполни все поля"));
    EXPECT_EQ(text(*form->Label10), score);

    // Once it is closed, the button answers again. The refusal put a 0 in
    // each empty field: typed over.
    for (const auto& [row, answer] : {std::pair{1, "3145728"}, {2, "3072"}, {3, "3"}}) {
        ui.select(field(row), 0, 1);
        ui.type(field(row), answer);
    }
    ui.pressFromOutside(*form->Button1);
    EXPECT_EQ(text(*form->Label10), u8s(u8"4 баллов"));
}

} // namespace
