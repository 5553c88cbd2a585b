// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a pupil sees of the window at one moment, in one shape for every
// back end: read through the back end's driver from what its platform
// shows, never from the layer's own objects, so that two back ends'
// screens can be compared line by line.

#include "driver/Driver.h"

#include <string>
#include <utility>
#include <vector>

namespace pupils {

// Lines of "what: as shown", in a fixed order.
using Screen = std::vector<std::pair<std::string, std::string>>;

Screen readScreen(driver::Driver& ui, TForm_talvex& form);

// The form's controls by the names the program gives them, in the order
// it creates them.
std::vector<std::pair<std::string, TControl*>> namedControls(const TForm_talvex& form);
TControl* controlNamed(TForm_talvex& form, const std::string& name);
std::string nameOf(TForm_talvex& form, const TControl* control);

// A field's text as a line: a very long one by its length and its ends.
std::string shownText(const std::string& text);

} // namespace pupils
