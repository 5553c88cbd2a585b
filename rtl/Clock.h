// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The monotonic clock's time. The standard library's steady_clock::now
// reports a failing system clock with std::system_error, which brings the
// library's whole error text table and a printf with it: in the browser's
// page that was a tenth of the page. The page's clock cannot fail.

#include <chrono>
#include <ctime>

inline std::chrono::steady_clock::time_point SteadyNow()
{
#ifdef __EMSCRIPTEN__
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(now.tv_sec) +
                                                                        std::chrono::nanoseconds(now.tv_nsec)));
#else
    return std::chrono::steady_clock::now();
#endif
}
