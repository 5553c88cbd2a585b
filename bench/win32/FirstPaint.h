// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The end of a Windows benchmark program: the moment of its first paint
// (Unix time in nanoseconds, the clock Wine's system time is) on standard
// output, and the process ends at once: tearing down is not starting up.

#include <windows.h>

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

} // namespace bench
