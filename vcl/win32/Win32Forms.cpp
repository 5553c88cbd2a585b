// SPDX-License-Identifier: GPL-3.0-or-later
// The form's window: its frame, its place and dpi, what it does for its
// controls (colours, drawing, commands, the focus), and its Tab chain.
#include "vcl/win32/Win32Peers.h"
#include "vcl/Placement.h"

#include <algorithm>

namespace vcl::win32 {

namespace {

// The form's frame: a fixed dialog frame with only a close box.
constexpr DWORD formStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD formExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;

// The forms of the program, first created first; the first is the main form.
std::vector<Win32FormPeer*> forms;

} // namespace

Win32FormPeer::Win32FormPeer()
{
    hwnd_ = CreateWindowExW(formExStyle, FormClass().c_str(), L"", formStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                            ApplicationWindow(), nullptr, GetModuleHandleW(nullptr), this);
    dpi_ = DpiOfWindow(hwnd_);
    forms.push_back(this);
}

std::unique_ptr<LabelPeer> Win32FormPeer::CreateLabel(TLabel& label) { return CreateLabelPeer(label, *this); }
std::unique_ptr<EditPeer> Win32FormPeer::CreateEdit(TEdit& edit) { return CreateEditPeer(edit, *this); }
std::unique_ptr<ButtonPeer> Win32FormPeer::CreateButton(TButton& button) { return CreateButtonPeer(button, *this); }

Win32FormPeer::~Win32FormPeer()
{
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (hwnd_)
        DestroyWindow(hwnd_);
}

LRESULT CALLBACK Win32FormPeer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* peer = static_cast<Win32FormPeer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        peer->hwnd_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
    }
    if (message == WM_GETOBJECT)
        StartAccessibleNames();
    auto* peer = reinterpret_cast<Win32FormPeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!peer)
        return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    if (Handled([&] { return peer->HandleMessage(message, wParam, lParam, result); }))
        return result;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        peer->hwnd_ = nullptr;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

NativePeer* Win32FormPeer::Child(HWND window) const
{
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [window](NativePeer* child) { return child->Handle() == window; });
    return found == children_.end() ? nullptr : *found;
}

bool Win32FormPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(hwnd_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, BrushOf(color_));
        result = 1;
        return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        if (NativePeer* child = Child(reinterpret_cast<HWND>(lParam))) {
            result = reinterpret_cast<LRESULT>(child->Colors(reinterpret_cast<HDC>(wParam), BrushOf(color_)));
            return true;
        }
        return false;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (NativePeer* child = Child(item.hwndItem))
            child->Draw(item, BrushOf(color_));
        result = TRUE;
        return true;
    }
    case WM_COMMAND:
        // IDOK and IDCANCEL from the dialog manager (Enter, Escape) name no
        // control: Escape does not close the form.
        if (NativePeer* child = Child(reinterpret_cast<HWND>(lParam)))
            child->Notified(HIWORD(wParam));
        result = 0;
        return true;
    case DM_GETDEFID: {
        // Enter presses the focused button.
        HWND focus = GetFocus();
        const NativePeer* child = Child(focus);
        const bool button = child && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON);
        result = button ? MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID) : 0;
        return true;
    }
    case WM_ACTIVATE:
        // Like a dialog: the focus leaves with the form and comes back with
        // it, at first to the first control that takes it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd_, focus))
                lastFocus_ = focus;
        } else {
            HWND focus = lastFocus_;
            if (!focus || !IsChild(hwnd_, focus) || !IsWindowVisible(focus) || !IsWindowEnabled(focus))
                focus = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
            if (focus)
                ::SetFocus(focus);
        }
        result = 0;
        return true;
    case WM_SETTINGCHANGE:
        // High contrast on or off, its colours perhaps the same as before
        // (the system repaints every window when they change): every text
        // is drawn again in what it is now.
        if (wParam == SPI_SETHIGHCONTRAST)
            RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return false;
    case WM_DPICHANGED:
        dpi_ = HIWORD(wParam);
        Rescale();
        Place(reinterpret_cast<const RECT*>(lParam));
        result = 0;
        return true;
    case WM_CLOSE:
        // Not while a message box is up: the handler that showed it still
        // uses the form once the box is gone.
        if (!Application->MessageBoxOpen())
            DestroyWindow(hwnd_);
        result = 0;
        return true;
    case WM_DESTROY:
        FormDestroyed(hwnd_);
        return false;
    default:
        return false;
    }
}

int Win32FormPeer::Adopt(NativePeer& child)
{
    children_.push_back(&child);
    return nextId_++;
}

void Win32FormPeer::Forget(NativePeer& child)
{
    std::erase(children_, &child);
    std::erase(tabOrder_, &child);
}

void Win32FormPeer::SetBounds(const TRect& bounds)
{
    SetPlaceAndClientSize(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}
void Win32FormPeer::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        ShowWindow(hwnd_, SW_HIDE);
}
void Win32FormPeer::SetEnabled(bool enabled) { EnableWindow(hwnd_, enabled); }
// The form draws no text of its own: its caption is the system's.
void Win32FormPeer::SetFont(const TFont&) {}
bool Win32FormPeer::Focused() const { return hwnd_ && GetFocus() == hwnd_; }
void Win32FormPeer::SetFocus() { SetActiveWindow(hwnd_); }

void Win32FormPeer::SetCaption(const AnsiString& caption) { SetWindowTextW(hwnd_, ToWide(caption).c_str()); }

void Win32FormPeer::SetPlaceAndClientSize(int left, int top, int clientWidth, int clientHeight)
{
    designed_ = {left, top, clientWidth, clientHeight};
    // The dpi of the monitor at the designed place, then the place scaled.
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    const UINT dpi = DpiOfWindow(hwnd_);
    if (dpi != dpi_) {
        dpi_ = dpi;
        Rescale();
    }
    Place(nullptr);
}

void Win32FormPeer::Place(const RECT* suggested)
{
    // Left and Top place the frame, as the platform's forms do; the size is
    // the frame around the client area at this dpi.
    const RECT client{0, 0, Scaled(designed_.Width, dpi_), Scaled(designed_.Height, dpi_)};
    const RECT around = FrameFor(client, formStyle, formExStyle, dpi_);
    const int width = around.right - around.left, height = around.bottom - around.top;
    RECT frame{Scaled(designed_.Left, dpi_), Scaled(designed_.Top, dpi_), 0, 0};
    if (suggested) {
        frame.left = suggested->left;
        frame.top = suggested->top;
    } else {
        frame.right = frame.left + width;
        frame.bottom = frame.top + height;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& work = monitor.rcWork;
        const TRect placed = PlacedOnWorkArea({frame.left, frame.top, width, height},
                                              {work.left, work.top, work.right - work.left, work.bottom - work.top});
        frame.left = placed.Left;
        frame.top = placed.Top;
    }
    SetWindowPos(hwnd_, nullptr, frame.left, frame.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormPeer::Rescale()
{
    for (NativePeer* child : children_)
        child->Rescale();
}

void Win32FormPeer::SetColor(TColor color)
{
    color_ = color;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32FormPeer::SetTabOrder(const std::vector<ControlPeer*>& chain)
{
    tabOrder_.clear();
    for (ControlPeer* stop : chain)
        tabOrder_.push_back(&stop->Native());
    if (!shown_)
        return;
    // The dialog manager tabs through the controls in their z-order: the
    // chain goes on top, first to last, the labels stay beneath.
    HWND previous = HWND_TOP;
    for (NativePeer* stop : tabOrder_) {
        SetWindowPos(stop->Handle(), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        previous = stop->Handle();
    }
}

void Win32FormPeer::Show()
{
    if (!shown_) {
        // Each control made once, as set up by now; a control made later
        // goes beneath. The dialog manager tabs through the controls in
        // their z-order, which is the order they are made in: the chain
        // first, first to last, then the labels.
        shown_ = true;
        for (NativePeer* stop : tabOrder_)
            stop->Create();
        for (NativePeer* child : children_)
            child->Create();
    }
    if (!IsWindowVisible(ApplicationWindow()))
        ShowWindow(ApplicationWindow(), SW_SHOWNOACTIVATE);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

HWND MainFormWindow() { return forms.empty() ? nullptr : forms.front()->Handle(); }

bool IsFormWindow(HWND window)
{
    return window && std::any_of(forms.begin(), forms.end(), [window](Win32FormPeer* form) {
        return form->Handle() == window;
    });
}

} // namespace vcl::win32

namespace vcl {

std::unique_ptr<FormPeer> CreateFormPeer() { return std::make_unique<win32::Win32FormPeer>(); }

} // namespace vcl
