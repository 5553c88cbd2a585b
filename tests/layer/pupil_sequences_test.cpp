// SPDX-License-Identifier: GPL-3.0-or-later
// The layer's own rules as a pupil meets them, one row per sequence of
// actions, on the recording back end: where the focus settles, the boxes
// and the focus after them, Enter, Space and their repeats, the arrows and
// Tab, what a paste keeps. Rows found by random pupils on another back end
// are kept here with the fewest actions that showed them.

#include "random/Session.h"

#include "recording/RecordingPeers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Sequence {
    const char* name;
    std::vector<const char*> actions;
    // Lines of the screen after the last action, "what: as shown".
    std::vector<const char*> shown;
    // How many times a box opened on the way.
    int boxesOpened;
};

// Seed 1 gives the bits, 83886080 of them, in question 1.
const Sequence sequences[] = {
    {"the window opens with New focused", {}, {"focus: Button2", "buttons: Новый"}, 0},
    {"New focuses the first empty field", {"click Button2"},
     {"question: \"1)\"", "field 1: \"83886080\"", "field 2: \"\" selected 0+0", "focus: Edit2", "buttons: Проверить"}, 0},
    {"a click on a label or beside the fields leaves the focus", {"click Button2", "click Label3", "click @20,20"},
     {"focus: Edit2"}, 0},
    {"Shift+Tab comes to a field with its text selected", {"click Button2", "down Shift+Tab", "up Shift+Tab"},
     {"field 1: \"83886080\" selected 0+8", "focus: Edit1"}, 0},
    {"Tab from the last field wraps round to Check", {"click Button2", "click Edit4", "down Tab", "up Tab"},
     {"focus: Button1"}, 0},
    {"an arrow moves the focus from a button, not from a field",
     {"click Button2", "click Button1", "click OK", "down Right", "up Right", "down Left", "up Left"},
     {"focus: Edit1", "field 1: \"83886080\" selected 7+0"}, 1},
    // Random pupils on Win32: the dialog manager moved the focus by its
    // groups, which left it on Check.
    {"Shift with an arrow on a button moves the focus too",
     {"click Button2", "click Button1", "click OK", "down Shift+Right", "up Shift+Right"},
     {"focus: Edit1", "field 1: \"83886080\" selected 0+8"}, 1},
    {"a space typed on New presses it", {"type  "}, {"question: \"1)\"", "focus: Edit2"}, 0},
    {"Check with an empty field: the box, the empty fields 0, the focus back on Check",
     {"click Button2", "type 5", "click Button1", "click OK"},
     {"field 2: \"5\"", "field 3: \"0\"", "field 4: \"0\"", "focus: Button1", "box: -"}, 1},
    {"a click behind a box does nothing", {"click Button2", "click Button1", "click Button1", "click Edit3"},
     {"focus: the box", "box: Тальвекс: \"Заполни все поля\""}, 1},
    {"Space closes a box as it comes up", {"click Button2", "click Button1", "down Space"},
     {"box: Тальвекс: \"Заполни все поля\""}, 1},
    {"Space closes a box as it comes up, then", {"click Button2", "click Button1", "down Space", "up Space"},
     {"box: -", "focus: Button1"}, 1},
    {"Escape closes a box", {"click Button2", "click Button1", "down Escape"}, {"box: -", "focus: Button1"}, 1},
    // Random pupils on Win32: Windows' box leaves Alt's keys to the window
    // menu; Qt's and the page's closed.
    {"Alt+Enter leaves a box up", {"click Button2", "click Button1", "down Alt+Enter", "up Alt+Enter"},
     {"box: Тальвекс: \"Заполни все поля\""}, 1},
    // Random pupils on Qt: a box opened by a held Enter closed at its first
    // repeat and Check opened it again, a box a repeat.
    {"Enter held on Check opens one box, which stays",
     {"click Button2", "click Button1", "click OK", "down Enter", "repeat Enter", "repeat Enter", "repeat Enter",
      "up Enter"},
     {"box: Тальвекс: \"Заполни все поля\""}, 2},
    {"Enter pressed again on that box closes it, and its repeats do not press Check again",
     {"click Button2", "click Button1", "click OK", "down Enter", "up Enter", "down Enter", "repeat Enter",
      "repeat Enter", "up Enter"},
     {"box: -", "focus: Button1"}, 2},
    {"Enter held down on a box closes it once, and its repeats press nothing behind it",
     {"click Button2", "click Button1", "down Enter", "repeat Enter", "repeat Enter", "up Enter"},
     {"box: -", "focus: Button1"}, 1},
    // Random pupils on Win32: once Enter had closed the box, Wine handed its
    // next repeat to Check as a fresh press, and the box opened again.
    {"Enter down on a box is the box's until it comes up, whatever its repeats say",
     {"click Button2", "click Button1", "down Enter", "down Enter", "down Enter", "up Enter"},
     {"box: -", "focus: Button1"}, 1},
    {"Enter with Shift, Ctrl or Alt on New does not press it",
     {"down Shift+Enter", "up Shift+Enter", "down Ctrl+Enter", "up Ctrl+Enter", "down Alt+Enter", "up Alt+Enter"},
     {"question: \"\"", "focus: Button2"}, 0},
    {"Enter held on New opens question 1 only", {"down Enter", "repeat Enter", "repeat Enter", "up Enter"},
     {"question: \"1)\"", "focus: Edit2", "field 2: \"\" selected 0+0"}, 0},
    {"Space held on New presses it as it comes up, not before", {"down Space", "repeat Space", "repeat Space"},
     {"question: \"\""}, 0},
    {"Space held on New presses it once", {"down Space", "repeat Space", "repeat Space", "up Space"},
     {"question: \"1)\"", "focus: Edit2"}, 0},
    {"a paste longer than a field takes is cut at its limit", {"click Button2", "paste-digits 40000"},
     {"field 2: 32767 bytes \"9876543210987654…8765432109876543\" selected 32767+0"}, 0},
    {"a paste takes the text as it is, past the keys' filter", {"click Button2", "paste 1 a,Ж"},
     {"field 2: \"1 a,Ж\" selected 5+0"}, 0},
    {"typed characters pass the filter: a full stop is a comma, letters go",
     {"click Button2", "type 1.5xЖ-"}, {"field 2: \"1,5\" selected 3+0"}, 0},
    {"Backspace and Delete at the caret and over a selection",
     {"click Button2", "type 12345", "down Left", "down Left", "down Backspace", "down Shift+Left", "down Delete"},
     {"field 2: \"145\" selected 1+0"}, 0},
    {"Home and End, with Shift, select to the ends", {"click Button2", "type 1234", "down Left", "down Shift+Home"},
     {"field 2: \"1234\" selected 0+3"}, 0},
};

void PrintTo(const Sequence& row, std::ostream* out) { *out << row.name; }

class PupilSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(PupilSequence, ShowsWhatThePupilExpects)
{
    const Sequence& row = GetParam();
    std::vector<pupils::Action> actions(row.actions.begin(), row.actions.end());
    std::vector<pupils::Step> steps;
    {
        pupils::Session session(driver::theDriver(), 1);
        steps = session.replay(actions);
    }
    std::ostringstream trace;
    pupils::print(trace, 1, steps);
    SCOPED_TRACE(trace.str());
    ASSERT_FALSE(steps.empty());
    for (const char* line : row.shown) {
        const std::string expected = line;
        const std::size_t colon = expected.find(": ");
        const std::string what = expected.substr(0, colon);
        std::string shown = "(not on the screen)";
        for (const auto& [name, value] : steps.back().screen) {
            if (name == what)
                shown = value;
        }
        EXPECT_EQ(shown, expected.substr(colon + 2)) << what;
    }
    int opened = 0;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const auto box = [](const pupils::Step& step) { return step.screen.back().second != "-"; };
        opened += box(steps[i]) && !box(steps[i - 1]);
    }
    EXPECT_EQ(opened, row.boxesOpened);
    for (const pupils::Step& step : steps)
        EXPECT_TRUE(pupils::faultsOf(step.screen).empty()) << step.action;
}

INSTANTIATE_TEST_SUITE_P(, PupilSequence, ::testing::ValuesIn(sequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
