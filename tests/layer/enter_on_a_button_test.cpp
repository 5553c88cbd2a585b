// SPDX-License-Identifier: GPL-3.0-or-later
// Enter on the focused button, as every back end hands it to the layer:
// alone it clicks the button; a held key's repeats click only the button
// the key went down on, never one that took the focus meanwhile.

#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

struct Step {
    int button; // the one with the focus as the key comes
    TShiftState shift;
    bool repeat;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::array<int, 2> clicks;
};

const Case cases[] = {
    {"Enter", {{0, 0, false}}, {1, 0}},
    {"with Shift, Ctrl or Alt", {{0, ssShift, false}, {0, ssCtrl, false}, {0, ssAlt, false}}, {0, 0}},
    {"held on one button", {{0, 0, false}, {0, 0, true}, {0, 0, true}}, {3, 0}},
    {"held as the focus moves on", {{0, 0, false}, {1, 0, true}, {1, 0, true}}, {1, 0}},
    {"held, then down again there", {{0, 0, false}, {1, 0, true}, {1, 0, false}, {1, 0, true}}, {1, 2}},
    {"back on the first while held", {{0, 0, false}, {1, 0, true}, {0, 0, true}}, {2, 0}},
    {"held with Shift", {{0, ssShift, false}, {0, ssShift, true}}, {0, 0}},
};

TEST(EnterOnAButton, ClicksItUnlessHeldDownOnAnother)
{
    TForm form;
    std::array<int, 2> clicks{};
    std::array<TButton*, 2> buttons{new TButton(&form), new TButton(&form)};
    for (int i = 0; i < 2; ++i)
        buttons[i]->OnClick = [&clicks, i](TObject*) { ++clicks[i]; };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        clicks = {};
        for (const Step& step : row.steps)
            buttons[step.button]->EnterKeyDown(step.shift, step.repeat);
        EXPECT_EQ(clicks, row.clicks);
    }
}

// A field's text that arrives whole keeps what the handler would insert.
TEST(TextArrivingWhole, KeepsOnlyWhatWouldBeInserted)
{
    TForm form;
    TEdit* edit = new TEdit(&form);
    edit->OnKeyPress = [](TObject*, char& key) {
        if (key == '.')
            key = ',';
        else if (key != ',' && key != '\b' && (key < '0' || key > '9'))
            key = 0;
    };
    const std::pair<const char*, const char*> texts[] = {
        {"1024", "1024"}, {"3.5", "3,5"}, {"12 Mb", "12"}, {"1\b2", "12"}, {"abc", ""}, {"", ""},
    };
    for (const auto& [arrived, kept] : texts) {
        SCOPED_TRACE(arrived);
        EXPECT_EQ(edit->InsertedText(AnsiString::FromUtf8(arrived)).ToUtf8(), kept);
    }
}

} // namespace
