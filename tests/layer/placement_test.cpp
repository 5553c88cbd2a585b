// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Placement.h"

#include <gtest/gtest.h>

#include <ostream>

// Kept out of the unnamed namespace so that gtest's templates can find it by argument-dependent
// lookup; a failure then prints a frame as 196,224 655x495.
std::ostream& operator<<(std::ostream& out, const TRect& r)
{
    return out << r.Left << ',' << r.Top << ' ' << r.Width << 'x' << r.Height;
}

namespace {

// Only the position is expected per row, since the size must come back unchanged, even when it
// exceeds the work area.
struct Case {
    const char* name;
    TRect frame, workArea;
    int left, top; // where the frame goes
};

// The window's frame at 96 dpi is 655x495 with its designed place 196,224.
const Case cases[] = {
    {"fits where designed", {196, 224, 655, 495}, {0, 0, 1280, 1024}, 196, 224},
    {"fits exactly", {196, 224, 655, 495}, {0, 0, 655, 495}, 0, 0},
    {"past the right edge", {800, 224, 655, 495}, {0, 0, 1280, 1024}, 625, 224},
    {"past the bottom edge", {196, 600, 655, 495}, {0, 0, 1280, 1024}, 196, 529},
    {"above and left of the screen", {-50, -20, 655, 495}, {0, 0, 1280, 1024}, 0, 0},
    {"under a panel at the top", {196, 10, 655, 495}, {0, 40, 1280, 984}, 196, 40},
    {"on a second screen to the right", {1300, 224, 655, 495}, {1280, 0, 1024, 738}, 1300, 224},
    {"too wide and too high", {196, 224, 655, 495}, {0, 0, 640, 480}, 0, 0},
    {"too high only", {196, 224, 655, 495}, {0, 0, 1024, 480}, 196, 0},
    {"too wide only, work area moved", {196, 224, 983, 742}, {40, 0, 960, 1024}, 40, 224},
    {"too large for a work area away from the origin", {196, 224, 983, 742}, {100, 50, 640, 480}, 100, 50},
};

// Each axis is settled on its own. A frame at 800 and 655 wide ends at 1455, 175 past 1280, so it
// moves left to 625. When it is larger than the work area, the left or top edge wins.
TEST(Placement, TheFrameGoesInsideTheWorkAreaMovedAsLittleAsItMust)
{
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const TRect placed = PlacedOnWorkArea(row.frame, row.workArea);
        EXPECT_EQ(placed, (TRect{row.left, row.top, row.frame.Width, row.frame.Height}));
    }
}

struct Box {
    const char* name;
    int width, height;
    TRect workArea;
    int left, top;
};

const Box boxes[] = {
    {"on a screen", 300, 120, {0, 0, 1280, 1024}, 490, 452},
    {"under a panel, odd room", 301, 121, {0, 40, 1280, 985}, 489, 472},
    {"on a second screen", 300, 120, {1280, 0, 1024, 738}, 1642, 309},
    {"wider than the work area", 900, 120, {0, 0, 640, 480}, 0, 180},
    {"larger, work area moved", 700, 500, {100, 50, 640, 480}, 100, 50},
};

TEST(Placement, ABoxIsCentredAndNeverStartsOutsideTheWorkArea)
{
    for (const Box& row : boxes) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CentredOnWorkArea(row.width, row.height, row.workArea),
                  (TRect{row.left, row.top, row.width, row.height}));
    }
}

} // namespace
