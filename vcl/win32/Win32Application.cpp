// SPDX-License-Identifier: GPL-3.0-or-later
// The window system's start and end for the program, its hidden
// application window with the taskbar button, and the message loop.
#include "vcl/win32/Win32Peers.h"
#include "vcl/Boxes.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace vcl::win32 {

namespace {

// The window classes are named after the program, so that a script can
// find its window by class: its name and "Form".
std::wstring programClass(const wchar_t* kind)
{
    const std::string name = Application->Identity().Name;
    return std::wstring(name.begin(), name.end()) + kind;
}
const std::wstring& applicationClass()
{
    static const std::wstring name = programClass(L"Application");
    return name;
}

// The hidden window that stands for the program: it owns the forms, so it
// holds the one taskbar button, captioned with the application's title.
HWND applicationWindow = nullptr;
HICON bigIcon = nullptr;
HICON smallIcon = nullptr;
HWND runningForm = nullptr;

bool applicationMessage(UINT message, WPARAM wParam)
{
    // Activated from the taskbar, it hands on to the form, or to the box
    // the form is waiting for.
    HWND form = MainFormWindow();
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
    const std::string line = std::string(Application->Identity().Name) + ": the window system could not start: " + step +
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

} // namespace

const std::wstring& FormClass()
{
    static const std::wstring name = programClass(L"Form");
    return name;
}

HWND ApplicationWindow() { return applicationWindow; }

void FormDestroyed(HWND form)
{
    if (form == runningForm)
        PostQuitMessage(0);
}

void ProcessMessage(MSG& message)
{
    if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP)
        KeyUp(NamedKey(message.wParam));
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (IsFormWindow(root) && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

} // namespace vcl::win32

namespace vcl {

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
    registerClass(FormClass().c_str(), Win32FormPeer::WindowProc);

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
    // Named so that the linker takes ours (Win32Terminate.cpp) rather than
    // the default's.
    std::set_terminate(__gnu_cxx::__verbose_terminate_handler);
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
    UnregisterClassW(FormClass().c_str(), GetModuleHandleW(nullptr));
    UnregisterClassW(applicationClass().c_str(), GetModuleHandleW(nullptr));
    StopAccessibleNames();
}

} // namespace vcl
