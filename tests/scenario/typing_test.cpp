// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scenario.h"

#include <stdexcept>

namespace {

using driver::Key;
using driver::Modifiers;

// What is typed into a field, what is selected then and the key pressed
// after it, and what the pupil sees afterwards.
struct Typing {
    const char* typed;
    bool selectAll;
    std::optional<Key> key;
    unsigned modifiers;
    const char* left;
    const char* selected;
    int caret;
};

const Typing typingCases[] = {
    {"3.5", false, {}, 0, "3,5", "", 3},
    {"1a,-+ 2", false, {}, 0, "12", "", 2},
    {"1\xD1\x84" "2", false, {}, 0, "12", "", 2}, // a Cyrillic letter
    // The shortcuts come as control characters the filter drops: nothing is
    // pasted, cut, copied, undone or selected.
    {"12", false, Key::V, Modifiers::Ctrl, "12", "", 2},
    {"12", false, Key::X, Modifiers::Ctrl, "12", "", 2},
    {"12", true, Key::X, Modifiers::Ctrl, "12", "12", 2},
    {"12", true, Key::C, Modifiers::Ctrl, "12", "12", 2},
    {"12", false, Key::Z, Modifiers::Ctrl, "12", "", 2},
    {"12", false, Key::A, Modifiers::Ctrl, "12", "", 2},
    {"12", false, Key::A, Modifiers::Alt, "12", "", 2},
    // Neither presses Check nor closes the window.
    {"12", false, Key::Return, 0, "12", "", 2},
    {"12", false, Key::Escape, 0, "12", "", 2},
    {"12", false, Key::Backspace, 0, "1", "", 1},
    {"12", true, Key::Backspace, 0, "", "", 0},
    {"12", false, Key::H, Modifiers::Ctrl, "1", "", 1}, // Ctrl+H is a backspace too
    // Keys that type nothing keep their effect.
    {"12", false, Key::Left, 0, "12", "", 1},
    {"12", false, Key::Left, Modifiers::Shift, "12", "2", 1},
};

TEST_F(Scenario, TheFieldsTakeOnlyDigits)
{
    ui.click(*form->Button2);
    const std::string onClipboard = "99";
    for (std::size_t row = 0; row < 4; ++row) {
        TEdit& edit = field(row);
        for (std::size_t i = 0; i < std::size(typingCases); ++i) {
            const Typing& typing = typingCases[i];
            SCOPED_TRACE("field " + std::to_string(row + 1) + ", case " + std::to_string(i + 1) + ": " + typing.typed);
            if (const std::string old = text(edit); !old.empty()) {
                ui.select(edit, 0, static_cast<int>(old.size()));
                ui.press(edit, Key::Backspace);
            }
            ASSERT_EQ(text(edit), "");
            ui.type(edit, typing.typed);
            if (typing.selectAll)
                ui.select(edit, 0, static_cast<int>(text(edit).size()));
            ui.setClipboardText(onClipboard);
            std::vector<std::string> others;
            for (std::size_t other = 0; other < 4; ++other)
                others.push_back(other == row ? "" : text(field(other)));

            const std::optional<driver::Box> box = ui.expectBox([&] {
                if (typing.key)
                    ui.press(edit, *typing.key, typing.modifiers);
            });
            EXPECT_FALSE(box) << "a box opened: " << box->text;
            EXPECT_EQ(text(edit), typing.left);
            EXPECT_EQ(ui.selectedText(edit), typing.selected);
            EXPECT_EQ(ui.caretPosition(edit), typing.caret);
            EXPECT_EQ(ui.clipboardText(), onClipboard);
            EXPECT_EQ(ui.focused(*form), &edit);
            EXPECT_TRUE(ui.visible(*form)) << "the window closed";
            EXPECT_TRUE(ui.visible(*form->Button1)) << "the question was checked";
            for (std::size_t other = 0; other < 4; ++other) {
                if (other != row) {
                    EXPECT_EQ(text(field(other)), others[other]) << "field " << other + 1 << " changed";
                }
            }
        }
    }
}

TEST_F(Scenario, AKeyHandlerThatFailsDropsTheKey)
{
    ui.click(*form->Button2);
    ui.type(field(1), "12");
    form->Edit2->OnKeyPress = [](TObject*, char& key) {
        if (key == '5')
            throw std::runtime_error(reinterpret_cast<const char*>(u8"сбой «5»"));
    };
    const std::optional<driver::Box> box = ui.expectBox([&] { ui.type(field(1), "5"); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, u8s(u8"сбой «5»."));
    EXPECT_EQ(box->icon, driver::Box::Icon::Error);
    EXPECT_EQ(text(field(1)), "12") << "the key got through";
    ui.type(field(1), "3");
    EXPECT_EQ(text(field(1)), "123");
}

TEST_F(Scenario, PastingIsNotTyping)
{
    ui.click(*form->Button2);
    ui.type(field(1), "12");
    ui.paste(field(1), "7,7");
    EXPECT_EQ(text(field(1)), "127,7");
}

TEST_F(Scenario, DeleteDeletesAndCtrlBackspaceIsDropped)
{
    ui.click(*form->Button2);
    ui.type(field(1), "123");
    ui.press(field(1), Key::Home);
    ui.press(field(1), Key::Delete);
    EXPECT_EQ(text(field(1)), "23");
    EXPECT_EQ(ui.caretPosition(field(1)), 0);
    ui.press(field(1), Key::End);
    ui.press(field(1), Key::Backspace, Modifiers::Ctrl);
    EXPECT_EQ(text(field(1)), "23");
    EXPECT_EQ(ui.caretPosition(field(1)), 2);
}

} // namespace
