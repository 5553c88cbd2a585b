// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the message boxes of the program show; the boxes themselves, how
// many are up and where the focus goes once they are dismissed, are the
// application's (TApplication::ShowModalBox). Private to the layer, its
// back ends and tests.

#include "rtl/AnsiString.h"
#include "rtl/Keys.h"

namespace vcl {

// A key went down on an open box: whether the box answers it. A key's
// repeats never reach it: a key held as the box opens would close it at
// once and press the button behind again, a box a second. Nor does a key
// with Alt, the window menu's, as Windows' own boxes have it.
// The key is the box's until it comes up (KeyUp): its downs meanwhile are
// repeats wherever they arrive, whatever the window system says of them.
// Once a box has gone, Wine hands a held key's next repeat to the button
// behind as a fresh press.
bool KeyDownOnBox(keys::Named key, bool autoRepeat, bool alt = false);
// A key came up, wherever the keyboard was; each back end says so.
void KeyUp(keys::Named key);
// The key went down on a box and has not come up since.
bool HeldFromBox(keys::Named key);

} // namespace vcl

// The text a message box shows for a message: very long ones lose their
// middle.
AnsiString ShortenedForDisplay(const AnsiString& text);
