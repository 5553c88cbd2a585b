// SPDX-License-Identifier: GPL-3.0-or-later
// The window at the dpi the harness sets (TALVEX_WINE_DPI): the shared
// scenarios read it back in designed pixels, so what they cannot see, the
// screen pixels themselves, is checked here.

#include "scenario/Scenario.h"

#include "vcl/win32/Win32Peers.h"

#include <cstdlib>

namespace {

struct AtDpi {
    UINT dpi;
    SIZE client;                 // of the 649×466 designed
    LONG headingHeight, gradeHeight; // -lfHeight of Label1 (27) and Label8 (133)
    bool fitsAsDesigned;             // on the harness's 1280×1024 screen
};

// Half pixels round away from zero.
const AtDpi expectedAt[] = {
    {96, {649, 466}, 27, 133, true},
    {144, {974, 699}, 41, 200, false},
};

LONG fontHeight(const TControl& control)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(vcl::win32::HandleOf(control), WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return -font.lfHeight;
}

using Dpi = Scenario;

TEST_F(Dpi, AtTheSetDpiTheWindowScalesAndFitsTheWorkArea)
{
    const char* set = std::getenv("TALVEX_WINE_DPI");
    if (!set || !*set)
        GTEST_SKIP() << "runs where the harness sets the dpi";
    const auto wanted = static_cast<UINT>(std::atoi(set));
    const AtDpi* expected = nullptr;
    for (const AtDpi& row : expectedAt)
        expected = row.dpi == wanted ? &row : expected;
    ASSERT_NE(expected, nullptr) << "no expectations at " << wanted << " dpi";

    HWND window = vcl::win32::HandleOf(*form);
    ASSERT_EQ(vcl::win32::DpiOfWindow(window), expected->dpi);

    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, expected->client.cx);
    EXPECT_EQ(client.bottom, expected->client.cy);
    EXPECT_EQ(fontHeight(*form->Label1), expected->headingHeight);
    EXPECT_EQ(fontHeight(*form->Label8), expected->gradeHeight);

    // Wholly inside the work area; where the designed place (196,224,
    // scaled) would not fit, moved no further than needed.
    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    EXPECT_GE(frame.left, work.left);
    EXPECT_GE(frame.top, work.top);
    EXPECT_LE(frame.right, work.right);
    EXPECT_LE(frame.bottom, work.bottom);

    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const POINT designed{vcl::win32::Scaled(196, expected->dpi), vcl::win32::Scaled(224, expected->dpi)};
    const LONG below = designed.y - origin.y + frame.bottom; // the frame's bottom at the designed place
    const LONG right = designed.x - origin.x + frame.right;
    EXPECT_EQ(below <= work.bottom && right <= work.right, expected->fitsAsDesigned);
    EXPECT_EQ(origin.x, right <= work.right ? designed.x : designed.x - (right - work.right));
    EXPECT_EQ(origin.y, below <= work.bottom ? designed.y : designed.y - (below - work.bottom));
}

} // namespace
