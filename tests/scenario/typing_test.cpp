// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scenario.h"

#include <stdexcept>

namespace {

using driver::Key;
using driver::Modifiers;

// What is typed into a field, what is selected then and the key pressed
// after it, and what the pupil sees afterwards.
struct Typing {
    // Ends up in the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* typed;
    bool selectAll;
    // Empty when the case is about the typing alone; the modifiers then go unused.
    std::optional<Key> key;
    unsigned modifiers;
    const char* left;
    const char* selected;
    // Counted in characters from the start of the field. With a selection it is the end that
    // moves: Shift+Left in "12" selects "2" and leaves the caret at 1.
    int caret;
};

// Where a key follows, the text is typed first and leaves the caret behind it, at 2 for "12". The
// Cyrillic case splits its literal before the 2 because a hex escape would swallow that digit too.
const Typing typingCases[] = {
    {"AFullStopBecomesAComma", "3.5", false, {}, 0, "3,5", "", 3},
    {"LettersSignsAndSpacesAreDropped", "1a,-+ 2", false, {}, 0, "12", "", 2},
    {"ACyrillicLetterIsDropped", "1\xD1\x84" "2", false, {}, 0, "12", "", 2},
    // The shortcuts come as control characters the filter drops: nothing is
    // pasted, cut, copied, undone or selected.
    {"CtrlVPastesNothing", "12", false, Key::V, Modifiers::Ctrl, "12", "", 2},
    {"CtrlXCutsNothing", "12", false, Key::X, Modifiers::Ctrl, "12", "", 2},
    {"CtrlXCutsNoSelection", "12", true, Key::X, Modifiers::Ctrl, "12", "12", 2},
    {"CtrlCCopiesNothing", "12", true, Key::C, Modifiers::Ctrl, "12", "12", 2},
    {"CtrlZUndoesNothing", "12", false, Key::Z, Modifiers::Ctrl, "12", "", 2},
    {"CtrlASelectsNothing", "12", false, Key::A, Modifiers::Ctrl, "12", "", 2},
    {"AltADoesNothing", "12", false, Key::A, Modifiers::Alt, "12", "", 2},
    // Neither presses Check nor closes the window.
    {"ReturnIsDropped", "12", false, Key::Return, 0, "12", "", 2},
    {"EscapeIsDropped", "12", false, Key::Escape, 0, "12", "", 2},
    {"BackspaceErases", "12", false, Key::Backspace, 0, "1", "", 1},
    {"BackspaceErasesTheSelection", "12", true, Key::Backspace, 0, "", "", 0},
    {"CtrlHErasesAsBackspace", "12", false, Key::H, Modifiers::Ctrl, "1", "", 1},
    // Keys that type nothing keep their effect.
    {"LeftMovesTheCaret", "12", false, Key::Left, 0, "12", "", 1},
    {"ShiftLeftSelects", "12", false, Key::Left, Modifiers::Shift, "12", "2", 1},
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of Typing. Failures
// then print the case's name and not its raw bytes.
void PrintTo(const Typing& typing, std::ostream* out) { *out << typing.name; }

// Each case in each of the four fields, in a fresh window.
class TheFieldsTakeOnlyDigits : public Scenario,
                                public ::testing::WithParamInterface<std::tuple<std::size_t, Typing>> {};

TEST_P(TheFieldsTakeOnlyDigits, AndTheKeysThatEdit)
{
    // Not a structured binding: clang 14, the browser build's compiler,
    // cannot capture one in a lambda.
    const std::size_t row = std::get<0>(GetParam());
    const Typing& typing = std::get<1>(GetParam());
    ui.click(*form->Button2);
    // Something in the other fields, to see that it stays.
    for (std::size_t other = 0; other < 4; ++other) {
        if (other != row && text(field(other)).empty())
            ui.type(field(other), "4");
    }
    std::vector<std::string> others;
    for (std::size_t other = 0; other < 4; ++other)
        others.push_back(text(field(other)));

    TEdit& edit = field(row);
    if (!text(edit).empty()) {
        ui.select(edit, 0, static_cast<int>(text(edit).size()));
        ui.press(edit, Key::Backspace);
    }
    ui.type(edit, typing.typed);
    if (typing.selectAll)
        ui.select(edit, 0, static_cast<int>(text(edit).size()));
    // What a key must leave on the clipboard, where there is one.
    const bool clipboard = ui.offers(driver::Facility::Clipboard);
    const std::string onClipboard = "99";
    if (clipboard)
        ui.setClipboardText(onClipboard);

    const std::optional<driver::Box> box = ui.expectBox([&] {
        if (typing.key)
            ui.press(edit, *typing.key, typing.modifiers);
    });
    EXPECT_FALSE(box) << "a box opened: " << box->text;
    EXPECT_EQ(text(edit), typing.left);
    EXPECT_EQ(ui.selectedText(edit), typing.selected);
    EXPECT_EQ(ui.caretPosition(edit), typing.caret);
    if (clipboard) {
        EXPECT_EQ(ui.clipboardText(), onClipboard);
    }
    EXPECT_EQ(ui.focused(*form), &edit);
    EXPECT_TRUE(ui.visible(*form)) << "the window closed";
    EXPECT_TRUE(ui.visible(*form->Button1)) << "the question was checked";
    EXPECT_EQ(text(*form->Label10), "");
    for (std::size_t other = 0; other < 4; ++other) {
        if (other != row) {
            EXPECT_EQ(text(field(other)), others[other]) << "field " << other + 1 << " changed";
        }
    }
}

// Range leaves out its end, so the rows are 0 to 3, each combined with every case of the table.
INSTANTIATE_TEST_SUITE_P(Typing, TheFieldsTakeOnlyDigits,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 4), ::testing::ValuesIn(typingCases)),
                         [](const auto& info) {
                             // Row 0 with the first case becomes "Edit1_AFullStopBecomesAComma";
                             // the row keeps names apart that share a case.
                             return "Edit" + std::to_string(std::get<0>(info.param) + 1) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_F(Scenario, AKeyHandlerThatFailsDropsTheKey)
{
    ui.click(*form->Button2);
    ui.type(field(1), "12");
    // Takes the place of the handler Edit2 had, so the "12" is typed before it. Only '5' throws;
    // other keys pass unchanged.
    form->Edit2->OnKeyPress = [](TObject*, char& key) {
        if (key == '5')
            throw std::runtime_error(reinterpret_cast<const char*>(u8"сбой «5»"));
    };
    const std::optional<driver::Box> box = ui.expectBox([&] { ui.type(field(1), "5"); });
    ASSERT_TRUE(box);
    // The box ends the exception's text with a full stop that the thrown string lacks.
    EXPECT_EQ(box->text, u8s(u8"сбой «5»."));
    EXPECT_EQ(box->icon, driver::Box::Icon::Error);
    EXPECT_EQ(text(field(1)), "12") << "the key got through";
    // One failure must not disable the field: the next key still goes through the same handler and
    // lands behind "12".
    ui.type(field(1), "3");
    EXPECT_EQ(text(field(1)), "123");
}

TEST_F(Scenario, PastingIsNotTyping)
{
    if (!ui.offers(driver::Facility::Clipboard))
        GTEST_SKIP() << "no clipboard to paste from here";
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
    // From Home, Delete takes the "1" in front of which the caret stands, and the caret stays at
    // 0.
    ui.press(field(1), Key::Delete);
    EXPECT_EQ(text(field(1)), "23");
    EXPECT_EQ(ui.caretPosition(field(1)), 0);
    ui.press(field(1), Key::End);
    // With the caret at the end, a Backspace that got through would have something to erase.
    ui.press(field(1), Key::Backspace, Modifiers::Ctrl);
    EXPECT_EQ(text(field(1)), "23");
    EXPECT_EQ(ui.caretPosition(field(1)), 2);
}

} // namespace
