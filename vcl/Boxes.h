// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the message boxes of the program show; the boxes themselves, how
// many are up and where the focus goes once they are dismissed, are the
// application's (TApplication::ShowModalBox). Private to the layer, its
// back ends and tests.

#include "rtl/AnsiString.h"

// The text a message box shows for a message: very long ones lose their
// middle.
AnsiString ShortenedForDisplay(const AnsiString& text);
