// SPDX-License-Identifier: GPL-3.0-or-later
// The controls' own window procedures replaced by one that lets their
// peers see each message first.
#include "vcl/win32/Win32Peers.h"

LRESULT vcl::NativePeer::CallNative(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return CallWindowProcW(nativeProc_, hwnd_, message, wParam, lParam);
}

namespace vcl::win32 {

LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* peer = reinterpret_cast<NativePeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const WNDPROC native = peer->nativeProc_;
    if (message == WM_GETOBJECT)
        StartAccessibleNames();
    if (message == WM_KILLFOCUS)
        AnnouncementHeard(window);
    LRESULT result = 0;
    if (message != WM_NCDESTROY && Handled([&] { return peer->HandleMessage(message, wParam, lParam, result); }))
        return result;
    if (message == WM_NCDESTROY)
        Unsubclass(*peer);
    return CallWindowProcW(native, window, message, wParam, lParam);
}

// The control's own window procedure replaced, and the peer kept in the
// window's user data: comctl32's subclassing would ask the window system
// for its window property on every message (under Wine a call to the
// server each), the whole start-up's largest cost.
void Subclass(HWND window, NativePeer& peer)
{
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&peer));
    peer.nativeProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc)));
}

void Unsubclass(NativePeer& peer)
{
    if (!peer.hwnd_)
        return;
    SetWindowLongPtrW(peer.hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(peer.nativeProc_));
    SetWindowLongPtrW(peer.hwnd_, GWLP_USERDATA, 0);
    peer.hwnd_ = nullptr;
}

} // namespace vcl::win32
