// SPDX-License-Identifier: GPL-3.0-or-later
// What a typed character does to an edit box, from what its OnKeyPress
// handler leaves: the one decision every back end carries out.

#include "driver/Driver.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// In left, no value and '\0' differ: the first means no handler is set, the second a handler that
// drops the key.
struct Case {
    const char* name;
    char typed;
    std::optional<char> left; // what the handler leaves; none: no handler
    KeyAction action;
    char character; // for Insert
};

// A control character goes on to the native widget only if the handler left it as typed: '\r' kept
// is Native, but '5' turned into '\r' is dropped. Backspace is the exception, erasing even when it
// was made from 'a'.
const Case cases[] = {
    {"a digit, no handler", '5', std::nullopt, KeyAction::Insert, '5'},
    {"a digit kept", '5', '5', KeyAction::Insert, '5'},
    {"a letter changed", '.', ',', KeyAction::Insert, ','},
    {"a Cyrillic letter", '\xE0', '\xE0', KeyAction::Insert, '\xE0'},
    {"dropped", '5', '\0', KeyAction::Drop, 0},
    {"Backspace kept", '\x08', '\x08', KeyAction::EraseBack, 0},
    {"Backspace, no handler", '\x08', std::nullopt, KeyAction::EraseBack, 0},
    {"a letter made Backspace", 'a', '\x08', KeyAction::EraseBack, 0},
    {"Enter kept", '\r', '\r', KeyAction::Native, 0},
    {"Ctrl+C kept", '\x03', '\x03', KeyAction::Native, 0},
    {"Ctrl+Backspace kept", '\x7F', '\x7F', KeyAction::Native, 0},
    {"Enter made Escape", '\r', '\x1B', KeyAction::Drop, 0},
    {"a digit made Enter", '5', '\r', KeyAction::Drop, 0},
    {"a digit made Ctrl+Backspace", '5', '\x7F', KeyAction::Drop, 0},
};

TEST(KeyPress, TheHandlersAnswerDecidesWhatTheKeyDoes)
{
    TForm form;
    TEdit* edit = new TEdit(&form);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // One edit box serves all rows, so a row without a handler would otherwise run the
        // previous row's.
        edit->OnKeyPress = nullptr;
        if (row.left)
            edit->OnKeyPress = [left = *row.left](TObject*, char& key) { key = left; };
        const KeyOutcome outcome = edit->KeyPress(row.typed);
        EXPECT_EQ(outcome.action, row.action);
        // For the other actions the table's character is a filler 0 and is not compared.
        if (row.action == KeyAction::Insert) {
            EXPECT_EQ(outcome.character, row.character);
        }
    }
}

TEST(KeyPress, AFailingHandlerDropsTheKeyAndIsReported)
{
    TForm form;
    TEdit* edit = new TEdit(&form);
    edit->OnKeyPress = [](TObject*, char&) { throw std::runtime_error("no such key"); };
    std::optional<KeyOutcome> outcome;
    // The exception must not leave KeyPress: it becomes a message box, with a full stop added to
    // its text. The optional stays empty unless KeyPress returns, so a real Drop can't be confused
    // with an initial value.
    const std::optional<driver::Box> box = driver::theDriver().expectBox([&] { outcome = edit->KeyPress('5'); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "no such key.");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->action, KeyAction::Drop);
}

} // namespace
