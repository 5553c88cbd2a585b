// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 floor: an empty window of the program's client size, built and
// linked as the program is. With --first-paint it prints the moment of its
// first paint and ends (FirstPaint.h).

#include "FirstPaint.h"

#include <windows.h>

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (bench::HandleFrameMessage(window, message, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv)
{
    bench::reportFirstPaint = bench::AskedForFirstPaint(argc, argv);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    constexpr wchar_t className[] = L"TalvexEmptyWindow";
    if (!bench::RegisterFormClass(instance, className, windowProc))
        return 1;

    // The program's frame: a fixed dialog frame with a close box around a
    // 649x466 client area.
    constexpr DWORD style = WS_CAPTION | WS_SYSMENU;
    constexpr DWORD exStyle = WS_EX_DLGMODALFRAME;
    RECT frame{0, 0, 649, 466};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    HWND window = CreateWindowExW(exStyle, className, L"Пустое окно", style, 196, 224,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
