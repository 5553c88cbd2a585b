// SPDX-License-Identifier: GPL-3.0-or-later
// A program on the Win32 back end that fails with an exception nobody
// catches: what ends it must still say what went wrong.

#include "vcl/Forms.h"

#include <stdexcept>

int main()
{
    Application->SetIdentity({"uncaught_exception", "org.talvex.UncaughtException", "ru", RUSSIAN_CHARSET});
    Application->Initialize();
    throw std::runtime_error("the answers file is unreadable");
}
