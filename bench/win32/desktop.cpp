// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps Wine's desktop up between the benchmark's starts, as Windows always
// has its desktop: its first window makes Wine start the desktop process,
// which quits a moment after the last program on it ends. A window that is
// never shown; "ready" on standard output once the desktop is there; runs
// until its prefix is stopped.

#include <windows.h>

int main()
{
    if (!CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr))
        return 1;
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "ready\n", 6, &written, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
