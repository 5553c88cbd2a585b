// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's message boxes and the errors its handlers throw: what the
// layer keeps for every back end. While a box is up no button clicks (a
// press that reaches a button behind it cannot open a box over the box),
// and the focus the form is given meanwhile is only noted: it goes there
// once the last box is dismissed, else back where it was before the box.
// Private to the layer, its back ends and tests.

#include "vcl/Peers.h"

#include <functional>

class TControl;

namespace vcl {

// Runs an event handler; what it throws goes to the application's error
// report, never into the window system's event loop. False when the
// handler failed.
bool CallEventHandler(const std::function<void()>& handler) noexcept;

// Opens a box of the program's, captioned with the application's title and
// a very long text shortened.
void ShowModalBox(const AnsiString& text, MessageKind kind);
bool MessageBoxOpen();
// For a back end whose box outlived ShowMessageBox: it has been dismissed.
void MessageBoxClosed();
// Whether an open box answers a key going down. A key's repeats never
// reach it: a key held as the box opens would close it at once and press
// the button behind again, a box a second.
bool BoxTakesKey(bool autoRepeat);
// A box opened: a key held down now went down on no button
// (TButton::EnterKeyDown).
void ForgetHeldKeys();

// Where the focus goes once the boxes are dismissed; none while no box is
// up.
TControl* FocusAfterBox();
void SetFocusAfterBox(TControl* control);

} // namespace vcl

// The text a message box shows for a message: very long ones lose their
// middle.
AnsiString ShortenedForDisplay(const AnsiString& text);
