#include "Scenario.h"

namespace {

using driver::Key;
using driver::Modifiers;

struct Typing {
    const char* typed;
    std::optional<Key> key;
    unsigned modifiers;
    const char* left;
};

TEST_F(Scenario, TheFieldsTakeOnlyDigits)
{
    ui.click(*form->Button2);
    const Typing cases[] = {
        {"3.5", {}, 0, "3,5"},
        {"1a,-+ 2", {}, 0, "12"},
        {"1\xD1\x84" "2", {}, 0, "12"}, // a Cyrillic letter
        {"12", Key::V, Modifiers::Ctrl, "12"},
        {"12", Key::X, Modifiers::Ctrl, "12"},
        {"12", Key::Return, 0, "12"},
        {"12", Key::A, Modifiers::Alt, "12"},
        {"12", Key::Escape, 0, "12"},
        {"12", Key::Backspace, 0, "1"},
        {"12", Key::H, Modifiers::Ctrl, "1"}, // Ctrl+H is a backspace too
        {"12", Key::Left, 0, "12"},
    };
    for (const Typing& typing : cases) {
        SCOPED_TRACE(std::string(typing.typed) + (typing.key ? " then a key" : ""));
        while (!text(field(1)).empty())
            ui.press(field(1), Key::Backspace);
        ui.type(field(1), typing.typed);
        if (typing.key)
            ui.press(field(1), *typing.key, typing.modifiers);
        EXPECT_EQ(text(field(1)), typing.left);
    }
    EXPECT_TRUE(ui.visible(*form)) << "Escape closed the window";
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
    ui.press(field(1), Key::End);
    ui.press(field(1), Key::Backspace, Modifiers::Ctrl);
    EXPECT_EQ(text(field(1)), "23");
}

} // namespace
