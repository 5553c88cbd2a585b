// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The end of a Windows benchmark program: the moment of its first paint
// (Unix time in nanoseconds, the clock Wine's system time is) on standard
// output, and the process ends at once: tearing down is not starting up.

#include <windows.h>

#include <string_view>

namespace bench {

inline void PrintNow()
{
    using PreciseTime = void(WINAPI*)(LPFILETIME);
    // Windows 8 has the precise clock; Windows 7 the coarse one.
    const auto precise = reinterpret_cast<PreciseTime>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
    FILETIME now{};
    if (precise)
        precise(&now);
    else
        GetSystemTimeAsFileTime(&now);
    const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    constexpr ULONGLONG unixEpoch = 116444736000000000ULL; // 1970-01-01 in 100 ns since 1601
    // Digits by hand: msvcrt's printf predates %llu.
    char line[32];
    char* end = line + sizeof line;
    char* digit = end;
    *--digit = '\n';
    for (ULONGLONG ns = (ticks - unixEpoch) * 100; ns || digit == end - 1; ns /= 10)
        *--digit = static_cast<char>('0' + ns % 10);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), digit, static_cast<DWORD>(end - digit), &written, nullptr);
}

// Called once a window's first paint is over: what it drew is handed to
// the window system before the time is taken.
[[noreturn]] inline void EndAtFirstPaint()
{
    GdiFlush();
    PrintNow();
    ExitProcess(0);
}

// What the plain windows share (the empty one, the reference): their class,
// with the program's icons, and their frame's paint and close.
inline bool reportFirstPaint = false;

inline bool AskedForFirstPaint(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--first-paint")
            return true;
    }
    return false;
}

inline bool RegisterFormClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0;
}

inline bool HandleFrameMessage(HWND window, UINT message, LRESULT& result)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        if (reportFirstPaint) {
            // The controls are windows of their own, painted after the
            // frame when nothing else waits: now, so that they count.
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            EndAtFirstPaint();
        }
        result = 0;
        return true;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        result = 0;
        return true;
    }
    return false;
}

} // namespace bench
