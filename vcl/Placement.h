// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/Graphics.h"

// Where a window's frame goes on the screen's work area (both in the
// screen's pixels): where it was designed if the whole of it fits there,
// else moved as little as it must. Along a side where it cannot fit at all
// it starts at the work area's edge: the title bar and the top left of the
// window stay reachable, and the window manager can still move it to show
// the rest.
TRect PlacedOnWorkArea(const TRect& frame, const TRect& workArea);

// Where a box of this size goes: centred on the work area, and where it is
// larger, at the work area's edge as above.
TRect CentredOnWorkArea(int width, int height, const TRect& workArea);
