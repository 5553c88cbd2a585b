// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/win32/Win32Peers.h"
#include "vcl/Boxes.h"
#include "vcl/Placement.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vcl::win32 {

namespace {

// The window classes are named after the program, so that a script can
// find its window by class: its name and "Form".
std::wstring programClass(const wchar_t* kind)
{
    const std::string name = ProgramIdentity.Name;
    return std::wstring(name.begin(), name.end()) + kind;
}
const std::wstring& formClass()
{
    static const std::wstring name = programClass(L"Form");
    return name;
}
const std::wstring& applicationClass()
{
    static const std::wstring name = programClass(L"Application");
    return name;
}

// The form's frame: a fixed dialog frame with only a close box.
constexpr DWORD formStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD formExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;

// The hidden window that stands for the program: it owns the forms, so it
// holds the one taskbar button, captioned with the application's title.
HWND applicationWindow = nullptr;
HICON bigIcon = nullptr;
HICON smallIcon = nullptr;
// The forms of the program, first created first; the first is the main form.
std::vector<Win32FormPeer*> forms;
HWND runningForm = nullptr;

bool applicationMessage(UINT message, WPARAM wParam)
{
    // Activated from the taskbar, it hands on to the form, or to the box
    // the form is waiting for.
    HWND form = forms.empty() ? nullptr : forms.front()->Handle();
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && form) {
        SetActiveWindow(GetLastActivePopup(form));
        return true;
    }
    // Closed from its taskbar button, it closes the main form: left to
    // itself it would destroy the forms it owns, and any box they wait for.
    if (message == WM_CLOSE) {
        if (form)
            PostMessageW(form, WM_CLOSE, 0, 0);
        return true;
    }
    return false;
}

LRESULT CALLBACK applicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Handled([&] { return applicationMessage(message, wParam); }))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

HICON loadMainIcon(int systemWidth, int systemHeight)
{
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                         GetSystemMetrics(systemWidth), GetSystemMetrics(systemHeight),
                                         LR_DEFAULTCOLOR | LR_SHARED));
}

// Ends the program, saying which step failed; the error code is cleared
// before each step, so a code left by an earlier call is not reported.
[[noreturn]] void cannotStart(const char* step)
{
    const std::string line = std::string(ProgramIdentity.Name) + ": the window system could not start: " + step +
                             " (error " + std::to_string(GetLastError()) + ")\n";
    std::fputs(line.c_str(), stderr);
    std::exit(1);
}

void registerClass(const wchar_t* name, WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = bigIcon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = name;
    SetLastError(0);
    if (!RegisterClassExW(&windowClass))
        cannotStart("no window class");
}

void useMonitorDpi()
{
    using SetContextFunction = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
    using SetAwareFunction = BOOL(WINAPI*)(void);
    if (const auto setContext = User32Function<SetContextFunction>("SetThreadDpiAwarenessContext")) {
        if (setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) || setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE))
            return;
    }
    // Windows 7 and 8 know only one dpi for every monitor.
    if (const auto setAware = User32Function<SetAwareFunction>("SetProcessDPIAware"))
        setAware();
}

// The text of a message box with a line break put into each word wider
// than half the work area: the box breaks lines only between words, and a
// pasted number of a few hundred digits would make it wider than the
// screen. Measured in the font the box uses.
std::wstring brokenForBox(const std::wstring& text, HWND owner)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const int widest = (monitor.rcWork.right - monitor.rcWork.left) / 2;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return text;
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    std::wstring broken;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t wordEnd = std::min(text.find_first_of(L" \t\r\n", at), text.size());
        // Each piece of the word as much as fits, at least one character.
        while (at < wordEnd) {
            int fits = 0;
            SIZE size{};
            GetTextExtentExPointW(dc, text.c_str() + at, static_cast<int>(wordEnd - at), widest, &fits, nullptr,
                                  &size);
            const std::size_t piece = std::max<std::size_t>(1, static_cast<std::size_t>(fits));
            broken.append(text, at, piece);
            at += piece;
            if (at < wordEnd)
                broken += L'\n';
        }
        if (at < text.size())
            broken += text[at++];
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return broken;
}

// Centres the message box on the work area of its owner's monitor as it
// first shows.
HHOOK centringHook = nullptr;

LRESULT CALLBACK centreBox(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        GetClassNameW(box, name, 16);
        if (std::wstring_view(name) == L"#32770") {
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            GetMonitorInfoW(MonitorFromWindow(GetWindow(box, GW_OWNER), MONITOR_DEFAULTTOPRIMARY), &monitor);
            const RECT& work = monitor.rcWork;
            RECT frame{};
            GetWindowRect(box, &frame);
            const TRect placed =
                CentredOnWorkArea(frame.right - frame.left, frame.bottom - frame.top,
                                  {work.left, work.top, work.right - work.left, work.bottom - work.top});
            SetWindowPos(box, nullptr, placed.Left, placed.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            UnhookWindowsHookEx(centringHook);
            HHOOK hook = centringHook;
            centringHook = nullptr;
            return CallNextHookEx(hook, code, wParam, lParam);
        }
    }
    return CallNextHookEx(centringHook, code, wParam, lParam);
}

} // namespace

Win32FormPeer::Win32FormPeer()
{
    hwnd_ = CreateWindowExW(formExStyle, formClass().c_str(), L"", formStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                            applicationWindow, nullptr, GetModuleHandleW(nullptr), this);
    dpi_ = DpiOfWindow(hwnd_);
    forms.push_back(this);
}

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
    case WM_DPICHANGED:
        dpi_ = HIWORD(wParam);
        Rescale();
        Place(reinterpret_cast<const RECT*>(lParam));
        result = 0;
        return true;
    case WM_CLOSE:
        // Not while a message box is up: the handler that showed it still
        // uses the form once the box is gone.
        if (!MessageBoxOpen())
            DestroyWindow(hwnd_);
        result = 0;
        return true;
    case WM_DESTROY:
        if (hwnd_ == runningForm)
            PostQuitMessage(0);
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
void Win32FormPeer::SetFont(const TFont& font) { font_ = font; }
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
    if (!IsWindowVisible(applicationWindow))
        ShowWindow(applicationWindow, SW_SHOWNOACTIVATE);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}


void ProcessMessage(MSG& message)
{
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    const bool ours = std::any_of(forms.begin(), forms.end(), [root](Win32FormPeer* form) {
        return root && form->Handle() == root;
    });
    if (ours && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

} // namespace vcl::win32

namespace vcl {

std::unique_ptr<FormPeer> CreateFormPeer() { return std::make_unique<win32::Win32FormPeer>(); }

void StartWindowSystem()
{
    using namespace win32;
    if (applicationWindow)
        return;
    useMonitorDpi();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    bigIcon = loadMainIcon(SM_CXICON, SM_CYICON);
    smallIcon = loadMainIcon(SM_CXSMICON, SM_CYSMICON);
    registerClass(applicationClass().c_str(), applicationProc);
    registerClass(formClass().c_str(), Win32FormPeer::WindowProc);

    // Zero-sized, so that showing it shows nothing but its taskbar button.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetLastError(0);
    applicationWindow = CreateWindowExW(0, applicationClass().c_str(), L"",
                                        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                        (work.left + work.right) / 2, (work.top + work.bottom) / 2, 0, 0, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!applicationWindow)
        cannotStart("no application window");
}

void SetApplicationTitle(const AnsiString& title)
{
    SetWindowTextW(win32::applicationWindow, win32::ToWide(title).c_str());
}

int RunMessageLoop(TForm& mainForm)
{
    win32::runningForm = win32::HandleOf(mainForm);
    mainForm.Show();
    MSG message{};
    int code = 0;
    while (BOOL got = GetMessageW(&message, nullptr, 0, 0)) {
        if (got == -1)
            break;
        win32::ProcessMessage(message);
    }
    if (message.message == WM_QUIT)
        code = static_cast<int>(message.wParam);
    win32::runningForm = nullptr;
    return code;
}

void StopWindowSystem()
{
    using namespace win32;
    if (applicationWindow)
        DestroyWindow(applicationWindow);
    applicationWindow = nullptr;
    // So that the window system can start again in this process.
    UnregisterClassW(formClass().c_str(), GetModuleHandleW(nullptr));
    UnregisterClassW(applicationClass().c_str(), GetModuleHandleW(nullptr));
    StopAccessibleNames();
}

BoxState ShowMessageBox(const AnsiString& title, const AnsiString& text, MessageKind kind)
{
    using namespace win32;
    // Modal to the form the pupil works in.
    HWND owner = GetActiveWindow();
    const bool ours = std::any_of(forms.begin(), forms.end(), [owner](Win32FormPeer* f) { return f->Handle() == owner; });
    if (!ours)
        owner = forms.empty() ? applicationWindow : forms.front()->Handle();
    centringHook = SetWindowsHookExW(WH_CBT, centreBox, nullptr, GetCurrentThreadId());
    const UINT style = MB_OK | (kind == MessageKind::Error ? MB_ICONERROR : 0);
    MessageBoxW(owner, brokenForBox(ToWide(text), owner).c_str(), ToWide(title).c_str(), style);
    if (centringHook) {
        UnhookWindowsHookEx(centringHook);
        centringHook = nullptr;
    }
    return BoxState::Closed;
}

} // namespace vcl

// What ends the program on an exception nobody caught: it says what went
// wrong, as the default does, without the default's demangler (a sixth of
// the program). Defined here, with the window system that every program
// on this back end starts, so that the linker takes it before the
// default's; the exception's type is not named, its message is.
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
    std::fputs(ProgramIdentity.Name, stderr);
    std::fputs(": terminated by an uncaught exception: ", stderr);
    std::fputs(what, stderr);
    std::fputs("\n", stderr);
    std::abort();
}
