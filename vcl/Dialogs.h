// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rtl/AnsiString.h"

// A modal box with the text, no icon and one "OK" button, titled with the
// application's title and centred on the screen's work area.
void ShowMessage(const AnsiString& text);
