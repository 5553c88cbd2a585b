// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Graphics.h"

// Gives the two system colours fixed light-desktop values and clears the top byte of any other.
TColor ColorToRGB(TColor color)
{
    switch (color) {
    case clWindowText:
        return clBlack;
    case clBtnFace:
        return 0xF0F0F0;
    default:
        return color & 0xFFFFFF;
    }
}
