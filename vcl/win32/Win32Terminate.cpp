// SPDX-License-Identifier: GPL-3.0-or-later
// What ends the program on an exception nobody caught: it says what went
// wrong, as the default does, without the default's demangler (a sixth of
// the program). The start of the window system names it, so that the
// linker takes it before the default's; the exception's type is not named,
// its message is.
#include "vcl/win32/Win32Peers.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

void __gnu_cxx::__verbose_terminate_handler()
{
    const char* what = "terminate called without an active exception";
    if (const std::exception_ptr exception = std::current_exception()) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& error) {
            what = error.what();
        } catch (...) {
            what = "an exception of an unknown type";
        }
    }
    std::fputs(Application->Identity().Name, stderr);
    std::fputs(": terminated by an uncaught exception: ", stderr);
    std::fputs(what, stderr);
    std::fputs("\n", stderr);
    std::abort();
}
