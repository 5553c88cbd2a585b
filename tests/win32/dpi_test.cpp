// SPDX-License-Identifier: GPL-3.0-or-later
// The window at the dpi it runs at (96, or what the harness sets with
// TALVEX_WINE_DPI): the shared scenarios read it back in designed pixels,
// so what they cannot see, the screen pixels themselves, is checked here.

#include "scenario/Scenario.h"

#include "vcl/win32/Win32Peers.h"

#include <cstdlib>

namespace {

struct AtDpi {
    UINT dpi;
    RECT frame;                      // on the harness's 1280×1024 screen, whose work area is all of it
    SIZE client;                     // of the 649×466 designed
    LONG headingHeight, gradeHeight; // -lfHeight of Label1 (27) and Label8 (133)
};

// Half pixels round away from zero. At 96 dpi the frame stands where it
// was designed, 196,224; at 144 dpi it would be at 294,336 but is too tall
// for the screen, so it keeps its left and ends at the screen's bottom.
const AtDpi expectedAt[] = {
    {96, {196, 224, 851, 715}, {649, 466}, 27, 133},
    {144, {294, 291, 1274, 1024}, {974, 699}, 41, 200},
};

LONG fontHeight(const TControl& control)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(vcl::win32::HandleOf(control), WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return -font.lfHeight;
}

using Dpi = Scenario;

TEST_F(Dpi, TheFrameStandsWhereDesignedScaledAndInsideTheWorkArea)
{
    const char* set = std::getenv("TALVEX_WINE_DPI");
    const auto wanted = set && *set ? static_cast<UINT>(std::atoi(set)) : USER_DEFAULT_SCREEN_DPI;
    const AtDpi* expected = nullptr;
    for (const AtDpi& row : expectedAt)
        expected = row.dpi == wanted ? &row : expected;
    ASSERT_NE(expected, nullptr) << "no expectations at " << wanted << " dpi";

    HWND window = vcl::win32::HandleOf(*form);
    ASSERT_EQ(vcl::win32::DpiOfWindow(window), expected->dpi);

    RECT frame{};
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, expected->frame.left);
    EXPECT_EQ(frame.top, expected->frame.top);
    EXPECT_EQ(frame.right, expected->frame.right);
    EXPECT_EQ(frame.bottom, expected->frame.bottom);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, expected->client.cx);
    EXPECT_EQ(client.bottom, expected->client.cy);
    EXPECT_EQ(fontHeight(*form->Label1), expected->headingHeight);
    EXPECT_EQ(fontHeight(*form->Label8), expected->gradeHeight);
}

} // namespace
