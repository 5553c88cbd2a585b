// SPDX-License-Identifier: GPL-3.0-or-later
// Two messages asked for by one handler: where a box blocks until it is
// closed they come one after the other by themselves; where it outlives
// the call (the page's) the second waits for the first. Either way the
// pupil meets them in order, one at a time, and the focus comes back once,
// to the control it rests on when the last one closes.

#include "driver/Driver.h"

#include "vcl/Dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct Case {
    const char* name;
    bool fieldFocusedBetween; // the handler moves the focus between the two
    bool focusOnField;        // where it rests after the second
};

const Case cases[] = {
    {"the focus back on the button pressed", false, false},
    {"the focus where the handler put it meanwhile", true, true},
};

TEST(BoxesInTurn, OneAtATimeInOrderAndTheFocusBackOnce)
{
    driver::Driver& ui = driver::theDriver();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TForm form;
        form.SetCaption(u8"Boxes");
        form.SetPlaceAndClientSize(100, 100, 300, 120);
        TEdit* edit = new TEdit(&form);
        edit->SetBounds(20, 20, 120, 24);
        edit->SetTabOrder(0);
        TButton* button = new TButton(&form);
        button->SetBounds(20, 60, 120, 28);
        button->SetCaption(u8"Go");
        button->SetTabOrder(1);
        button->OnClick = [&](TObject*) {
            ShowMessage(u8"первое");
            if (row.fieldFocusedBetween)
                edit->SetFocus();
            ShowMessage(u8"второе");
        };
        ui.show(form);
        const std::vector<driver::Box> boxes = ui.expectBoxes([&] { ui.click(*button); }, [] {});
        std::vector<std::string> texts;
        for (const driver::Box& box : boxes)
            texts.push_back(box.text);
        EXPECT_EQ(texts, (std::vector<std::string>{utf8(u8"первое"), utf8(u8"второе")}));
        EXPECT_EQ(ui.focused(form), row.focusOnField ? static_cast<TControl*>(edit) : button);
    }
}

} // namespace
