// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the message boxes of the program show; the boxes themselves, how
// many are up and where the focus goes once they are dismissed, are the
// application's (TApplication::ShowModalBox). Private to the layer, its
// back ends and tests.

#include "rtl/AnsiString.h"

namespace vcl {

// Whether an open box answers a key going down. A key's repeats never
// reach it: a key held as the box opens would close it at once and press
// the button behind again, a box a second. Nor does a key with Alt, the
// window menu's, as Windows' own boxes have it.
inline bool BoxTakesKey(bool autoRepeat, bool alt = false) { return !autoRepeat && !alt; }

} // namespace vcl

// The text a message box shows for a message: very long ones lose their
// middle.
AnsiString ShortenedForDisplay(const AnsiString& text);
