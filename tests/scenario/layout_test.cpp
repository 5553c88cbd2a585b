// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scenario.h"

namespace {

// One control as it stands in the window just opened, before any click: Button1 is still hidden
// and the four edit boxes are disabled.
struct Expected {
    const char* name;
    // The order is left, top, width, height.
    TRect bounds; // label widths are those of their texts (an empty one a space's); -1 where the text is new here
    // Null where the wording is not compared, as for Label7; the test then only asks that the text
    // is not empty.
    const char8_t* text;
    const char* face;
    int pixelSize;
    bool italic;
    // The colour as designed, possibly a system one; the driver translates it before the
    // comparison.
    TColor color;
    bool visible, enabled;
};

// Rows are matched to controls by position, and the name only labels a failure. They must
// therefore follow the order of creation, which is why Button2 stands between Edit3 and Edit4; a
// new control needs its row at the same place.
const Expected layout[] = {
    {"Label1", {32, 40, -1, 31}, u8"Тальвекс", "Arial", 27, true, clNavy, true, true},
    {"Label2", {400, 136, 38, 27}, u8"бит", "Arial", 24, false, clWindowText, true, true},
    {"Label3", {400, 192, 51, 27}, u8"байт", "Arial", 24, false, clWindowText, true, true},
    {"Label4", {400, 248, 102, 27}, u8"килобайт", "Arial", 24, false, clWindowText, true, true},
    {"Label5", {400, 304, 103, 27}, u8"мегабайт", "Arial", 24, false, clWindowText, true, true},
    {"Label6", {192, 128, 6, 24}, u8"", "Arial", 21, true, clNavy, true, true},
    {"Label7", {40, 440, -1, 16}, nullptr, "Arial", 13, false, clTeal, true, true},
    {"Label8", {88, 176, 33, 151}, u8"", "Times New Roman", 133, true, clRed, true, true},
    {"Label9", {40, 344, 558, 46}, u8"Используй калькулятор. Дробная часть числа отделяется запятой, а не точкой.",
     "Arial", 19, true, clGray, true, true},
    {"Label10", {544, 400, 3, 13}, u8"", "MS Sans Serif", 11, false, clWindowText, true, true},
    {"Button1", {304, 376, 169, 41}, u8"Проверить", "Arial", 24, false, clWindowText, false, true},
    {"Edit1", {232, 128, 150, 35}, u8"", "Arial", 24, false, clWindowText, true, false},
    {"Edit2", {232, 184, 150, 35}, u8"", "Arial", 24, false, clWindowText, true, false},
    {"Edit3", {232, 240, 150, 35}, u8"", "Arial", 24, false, clWindowText, true, false},
    {"Button2", {56, 120, 97, 25}, u8"Новый", "Arial", 21, false, clWindowText, true, true},
    {"Edit4", {232, 296, 150, 35}, u8"", "Arial", 24, false, clWindowText, true, false},
};

TEST_F(Scenario, EveryControlStandsWhereItWasDesigned)
{
    if (!ui.drawsText())
        GTEST_SKIP() << "this back end draws no text";
    EXPECT_EQ(ui.windowTitle(*form), u8s(u8"Тест Тальвекс"));
    const TRect window = ui.bounds(*form);
    EXPECT_EQ(window.Width, 649);
    EXPECT_EQ(window.Height, 466);
    const driver::Frame frame = ui.frame(*form);
    EXPECT_FALSE(frame.resizable);
    EXPECT_EQ(frame.closeBox, ui.windowsHaveCloseBox());
    EXPECT_FALSE(frame.minimizeBox);
    EXPECT_FALSE(frame.maximizeBox);

    // The controls in the order they were created.
    const std::vector<TControl*>& controls = form->Controls();
    ASSERT_EQ(controls.size(), std::size(layout));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Expected& expected = layout[i];
        const TControl& control = *controls[i];
        SCOPED_TRACE(expected.name);
        const TRect bounds = ui.bounds(control);
        EXPECT_EQ(bounds.Left, expected.bounds.Left);
        EXPECT_EQ(bounds.Top, expected.bounds.Top);
        // Labels fit their text with metric-compatible faces: within a pixel
        // or two of the design.
        const bool label = dynamic_cast<const TLabel*>(&control) != nullptr;
        const int slack = label ? 2 : 0;
        if (expected.bounds.Width >= 0) {
            EXPECT_NEAR(bounds.Width, expected.bounds.Width, label ? ui.labelWidthSlack(expected.bounds.Width) : 0);
        }
        if (!(label && text(control).empty())) {
            EXPECT_NEAR(bounds.Height, expected.bounds.Height, slack);
        }
        if (expected.text) {
            EXPECT_EQ(text(control), u8s(expected.text));
        }

        const driver::Font font = ui.font(control);
        EXPECT_EQ(font.face, ui.faceFor(expected.face)) << "is the font installed?";
        EXPECT_EQ(font.pixelSize, expected.pixelSize);
        EXPECT_EQ(font.italic, expected.italic);
        EXPECT_FALSE(font.bold);
        if (!text(control).empty() && ui.visible(control)) {
            EXPECT_EQ(font.color, ui.shownColor(expected.color));
        }
        EXPECT_EQ(ui.visible(control), expected.visible);
        EXPECT_EQ(ui.enabled(control), expected.enabled);
    }
    EXPECT_FALSE(text(*form->Label7).empty());
}

// The texts that appear as the test goes on, in their designed colours.
TEST_F(Scenario, TextsShownLaterHaveTheirColours)
{
    if (!ui.drawsText())
        GTEST_SKIP() << "this back end draws no text";
    fixDraws({9});
    QuizState.questionNumber = 3; // the last question: once checked, the grade shows
    ui.click(*form->Button2);
    const auto expectInk = [&](const TControl& control, TColor designed) {
        SCOPED_TRACE(text(control));
        ASSERT_FALSE(text(control).empty());
        EXPECT_EQ(ui.font(control).color, ui.shownColor(designed));
    };
    expectInk(*form->Label6, clNavy);
    expectInk(*form->Button1, clWindowText);
    expectInk(field(3), clWindowText);
    ui.type(field(0), "83886080");
    ui.type(field(1), "10485760");
    ui.type(field(2), "10240");
    ui.click(*form->Button1);
    expectInk(*form->Label10, clWindowText);
    expectInk(*form->Label8, clRed);
    expectInk(*form->Label5, clWindowText);
}

} // namespace
