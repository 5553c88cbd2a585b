// SPDX-License-Identifier: GPL-3.0-or-later
// The error report as Windows shows it: the box wholly inside the work
// area, its whole text there and drawn in full, however long its words
// (the back end breaks a word too wide for the box into lines).

#include "scenario/Scenario.h"

#include "vcl/Boxes.h"
#include "vcl/win32/Win32Peers.h"

namespace {

struct Seen {
    bool open = false;
    RECT frame{}, work{}, text{};
    std::wstring shown;
    int neededHeight = 0;
};
Seen* seen = nullptr;

BOOL CALLBACK findBox(HWND window, LPARAM found)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) && std::wstring_view(name) == L"#32770") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Reads the box once it is up, then presses its OK.
void CALLBACK readBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(&box));
    if (!box || !seen)
        return;
    KillTimer(nullptr, timer);
    seen->open = true;
    GetWindowRect(box, &seen->frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
    seen->work = monitor.rcWork;
    HWND text = GetDlgItem(box, 0xFFFF);
    GetWindowRect(text, &seen->text);
    seen->shown = vcl::win32::WindowText(text);
    // The height the text takes at the width it has, drawn as the control
    // draws it: it must not be cut off at the bottom.
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(text, GWL_STYLE));
    RECT needed{0, 0, seen->text.right - seen->text.left, 0};
    HDC dc = GetDC(text);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(text, WM_GETFONT, 0, 0)));
    DrawTextW(dc, seen->shown.c_str(), -1, &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | (style & SS_EDITCONTROL ? DT_EDITCONTROL : 0) |
                  (style & SS_NOPREFIX ? DT_NOPREFIX : 0));
    SelectObject(dc, old);
    ReleaseDC(text, dc);
    seen->neededHeight = needed.bottom;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

bool inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

using MessageBoxPlace = Scenario;

TEST_F(MessageBoxPlace, TheErrorReportFitsTheWorkAreaWithItsWholeText)
{
    const struct {
        const char* what;
        std::string typed;
    } cases[] = {
        {"a short report", "3,5,"},
        {"a 40,000-digit paste, shortened to a 301-character word", std::string(40000, '7')},
    };
    answerAllButTheKilobytes();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        TEdit& edit = field(2);
        edit.SetText(AnsiString());
        ui.paste(edit, row.typed);
        const std::wstring expected = vcl::win32::ToWide(ShortenedForDisplay(
            AnsiString(u8"'") + AnsiString::FromBytes(ui.text(edit)) + AnsiString(u8"' is not a valid integer value.")));
        Seen box;
        seen = &box;
        const UINT_PTR timer = SetTimer(nullptr, 0, 5, readBox);
        ui.click(*form->Button1);
        KillTimer(nullptr, timer);
        seen = nullptr;
        ASSERT_TRUE(box.open);
        EXPECT_TRUE(inside(box.frame, box.work))
            << "box " << box.frame.left << "," << box.frame.top << " to " << box.frame.right << ","
            << box.frame.bottom << "; work area to " << box.work.right << "," << box.work.bottom;
        EXPECT_TRUE(inside(box.text, box.frame));
        std::wstring joined = box.shown;
        std::erase(joined, L'\n');
        EXPECT_EQ(joined, expected);
        EXPECT_LE(box.neededHeight, box.text.bottom - box.text.top);
    }
}

} // namespace
