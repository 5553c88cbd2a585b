// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Placement.h"

#include <algorithm>

namespace {

// Moves a frame just far enough to lie within the work area, each axis by itself: at 900, size 300
// in room 0 to 1000 gives 700.
int placed(int at, int size, int first, int room)
{
    // An oversized frame starts at the near edge; clamp would otherwise get an upper bound below
    // its lower one.
    return size > room ? first : std::clamp(at, first, first + room - size);
}

int centred(int size, int first, int room) { return std::max(first, first + (room - size) / 2); }

} // namespace

TRect PlacedOnWorkArea(const TRect& frame, const TRect& workArea)
{
    return {placed(frame.Left, frame.Width, workArea.Left, workArea.Width),
            placed(frame.Top, frame.Height, workArea.Top, workArea.Height), frame.Width, frame.Height};
}

TRect CentredOnWorkArea(int width, int height, const TRect& workArea)
{
    return {centred(width, workArea.Left, workArea.Width), centred(height, workArea.Top, workArea.Height), width,
            height};
}
