// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Random pupils: seeded sessions of what a pupil can do to the window,
// played on one back end through its driver, with the screen read after
// every step. The same seed gives the same amounts on every back end, and
// the same screens as long as the back ends agree, so the sessions of two
// back ends can be compared step by step.

#include "random/Screen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pupils {

// One step of input, as a line:
//   type TEXT            characters, each as the key that types it
//   down [MODS+]KEY      a key goes down (MODS: Shift, Ctrl, Alt)
//   repeat KEY           the keyboard repeats the key held down
//   up [MODS+]KEY        and it comes up
//   click TARGET         a left click: a control's name, OK (the open
//   dblclick TARGET      box's), or @X,Y (a spot of the client area);
//                        dblclick is a double click's second press
//   paste TEXT           the text on the clipboard, then Shift+Insert
//   paste-digits N       N digits on the clipboard, then Shift+Insert
using Action = std::string;

struct Step {
    Action action;
    Screen screen; // as it stood after the action
};

// What a session may find wrong on any back end alone: a screen no pupil
// should ever see.
std::vector<std::string> faultsOf(const Screen& screen);

class Session {
public:
    Session(driver::Driver& ui, std::uint64_t seed);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A fresh window, as the program opens it, its draws from the seed.
    // `steps` actions, drawn from the seed as the session goes on.
    std::vector<Step> runRandom(int steps);
    // The actions given, in that order.
    std::vector<Step> replay(const std::vector<Action>& actions);

private:
    std::vector<Step> run(const std::function<bool(Action&)>& nextAction);
    void perform(const Action& action);
    Action draw();
    std::uint64_t next();
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

    driver::Driver& ui_;
    std::uint64_t state_;
    std::unique_ptr<TForm_talvex> form_;
    // Where the last click was: a double click's second press comes there.
    int lastX_ = 0, lastY_ = 0;
};

// Prints a session's steps as the judge reads them.
void print(std::ostream& out, std::uint64_t seed, const std::vector<Step>& steps);

} // namespace pupils
