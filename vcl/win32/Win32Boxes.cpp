// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message boxes: Windows' own, their text broken where a word
// is too wide and the box centred on the work area.
#include "vcl/win32/Win32Peers.h"
#include "vcl/Placement.h"
#include "vcl/Boxes.h"

#include <algorithm>
#include <string_view>

namespace vcl::win32 {

namespace {

// The text of a message box with a line break put into each word wider
// than half the work area: the box breaks lines only between words, and a
// pasted number of a few hundred digits would make it wider than the
// screen. Measured in the font the box uses.
std::wstring brokenForBox(const std::wstring& text, HWND owner)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const int widest = (monitor.rcWork.right - monitor.rcWork.left) / 2;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return text;
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    std::wstring broken;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t wordEnd = std::min(text.find_first_of(L" \t\r\n", at), text.size());
        // Each piece of the word as much as fits, at least one character.
        while (at < wordEnd) {
            int fits = 0;
            SIZE size{};
            GetTextExtentExPointW(dc, text.c_str() + at, static_cast<int>(wordEnd - at), widest, &fits, nullptr,
                                  &size);
            const std::size_t piece = std::max<std::size_t>(1, static_cast<std::size_t>(fits));
            broken.append(text, at, piece);
            at += piece;
            if (at < wordEnd)
                broken += L'\n';
        }
        if (at < text.size())
            broken += text[at++];
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return broken;
}

// Centres the message box on the work area of its owner's monitor as it
// first shows.
HHOOK centringHook = nullptr;

// The keys of the box's own loop, before its dialog manager has them: which
// of a held key's repeats the box answers is the layer's to say. Keys with
// Alt are left to the box, which gives them to its window menu. The loop
// asks for each message and its dialog manager asks again: the key went
// down once.
MSG lastKey{};
bool lastRefused = false;

LRESULT CALLBACK boxKeys(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_DIALOGBOX) {
        const MSG& message = *reinterpret_cast<const MSG*>(lParam);
        const bool again = message.hwnd == lastKey.hwnd && message.message == lastKey.message &&
                           message.wParam == lastKey.wParam && message.lParam == lastKey.lParam &&
                           message.time == lastKey.time;
        if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && !again) {
            const bool repeat = (message.lParam & (1 << 30)) != 0; // down before
            lastKey = message;
            lastRefused = !KeyDownOnBox(NamedKey(message.wParam), repeat);
        }
        if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && lastRefused)
            return TRUE;
        if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP)
            KeyUp(NamedKey(message.wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK centreBox(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        GetClassNameW(box, name, 16);
        if (std::wstring_view(name) == L"#32770") {
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            GetMonitorInfoW(MonitorFromWindow(GetWindow(box, GW_OWNER), MONITOR_DEFAULTTOPRIMARY), &monitor);
            const RECT& work = monitor.rcWork;
            RECT frame{};
            GetWindowRect(box, &frame);
            const TRect placed =
                CentredOnWorkArea(frame.right - frame.left, frame.bottom - frame.top,
                                  {work.left, work.top, work.right - work.left, work.bottom - work.top});
            SetWindowPos(box, nullptr, placed.Left, placed.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            UnhookWindowsHookEx(centringHook);
            HHOOK hook = centringHook;
            centringHook = nullptr;
            return CallNextHookEx(hook, code, wParam, lParam);
        }
    }
    return CallNextHookEx(centringHook, code, wParam, lParam);
}

} // namespace

} // namespace vcl::win32

namespace vcl {

BoxState ShowMessageBox(const AnsiString& title, const AnsiString& text, MessageKind kind)
{
    using namespace win32;
    // Modal to the form the pupil works in.
    HWND owner = GetActiveWindow();
    if (!IsFormWindow(owner))
        owner = MainFormWindow() ? MainFormWindow() : ApplicationWindow();
    centringHook = SetWindowsHookExW(WH_CBT, centreBox, nullptr, GetCurrentThreadId());
    HHOOK keysHook = SetWindowsHookExW(WH_MSGFILTER, boxKeys, nullptr, GetCurrentThreadId());
    const UINT style = MB_OK | (kind == MessageKind::Error ? MB_ICONERROR : 0);
    MessageBoxW(owner, brokenForBox(ToWide(text), owner).c_str(), ToWide(title).c_str(), style);
    if (keysHook)
        UnhookWindowsHookEx(keysHook);
    if (centringHook) {
        UnhookWindowsHookEx(centringHook);
        centringHook = nullptr;
    }
    return BoxState::Closed;
}

} // namespace vcl
