// SPDX-License-Identifier: GPL-3.0-or-later
// Waits until a top-level window of a class shows, or a deadline passes:
//   wait_window CLASS [SECONDS]   (default 30)
// Prints the window's title and client size; exit status 0 when it showed.
// With --close it also closes the window.

#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    bool close = false;
    const wchar_t* className = nullptr;
    double seconds = 30;
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--close") == 0)
            close = true;
        else if (!className)
            className = argv[i];
        else
            seconds = std::wcstod(argv[i], nullptr);
    }
    if (!className) {
        std::fputs("usage: wait_window [--close] CLASS [SECONDS]\n", stderr);
        return 2;
    }
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    for (;;) {
        HWND window = FindWindowW(className, nullptr);
        if (window && IsWindowVisible(window)) {
            wchar_t title[256] = {};
            GetWindowTextW(window, title, 256);
            RECT client{};
            GetClientRect(window, &client);
            // UTF-8, whatever the code page.
            char utf8[1024] = {};
            WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8, sizeof utf8, nullptr, nullptr);
            std::printf("shown: \"%s\" %ldx%ld\n", utf8, client.right, client.bottom);
            if (close)
                PostMessageW(window, WM_CLOSE, 0, 0);
            return 0;
        }
        if (GetTickCount64() >= deadline) {
            std::fprintf(stderr, "no visible window of class %ls within %.0f s\n", className, seconds);
            return 1;
        }
        Sleep(50);
    }
}
