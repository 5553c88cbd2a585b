// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up on the Win32 back end, ended at its first
// painted window: the form and every control on it (FirstPaint.h).

// The layer's headers before windows.h, whose macros would clash with them.
#include "Unit_talvex.h"
#include "vcl/win32/Win32Peers.h"

#include "FirstPaint.h"

#include <commctrl.h>

namespace {

LRESULT CALLBACK watchPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_PAINT) {
        // The controls are windows of their own, painted after the form
        // when nothing else waits: now, so that the whole window counts.
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        bench::EndAtFirstPaint();
    }
    return result;
}

} // namespace

int main()
{
    Application->Initialize();
    Application->SetTitle(u8"Тальвекс");
    Application->CreateForm(Form_talvex);
    SetWindowSubclass(vcl::win32::HandleOf(*Form_talvex), watchPaint, 1, 0);
    return Application->Run();
}
