// SPDX-License-Identifier: GPL-3.0-or-later
// The program's Unicode entry point. The program takes no arguments, so
// its main block keeps its plain signature; the build gives it the name
// called here (TALVEX_MAIN).

#include <windows.h>

int TALVEX_MAIN();

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return TALVEX_MAIN(); }
