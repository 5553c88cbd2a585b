// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up on the Win32 back end, ended at its first
// painted window: the form and every control on it (FirstPaint.h).

// The layer's headers before windows.h, whose macros would clash with them.
#include "Desktop_talvex.h"
#include "Unit_talvex.h"
#include "vcl/win32/Win32Peers.h"

#include "FirstPaint.h"

namespace {

WNDPROC formProc = nullptr;

// In front of the form's own procedure (by replacing it, not by comctl32's
// subclassing, which would cost the form a window property lookup a
// message).
LRESULT CALLBACK watchPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CallWindowProcW(formProc, window, message, wParam, lParam);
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
    DescribeProgram();
    Application->Initialize();
    Application->SetTitle(u8"Тальвекс");
    Application->CreateForm(Form_talvex);
    formProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(vcl::win32::HandleOf(*Form_talvex), GWLP_WNDPROC,
                                                           reinterpret_cast<LONG_PTR>(&watchPaint)));
    return Application->Run();
}
