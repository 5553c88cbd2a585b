// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests' hands and eyes on Windows: real mouse and keyboard
// input through SendInput, handled by the program's own message loop, and
// the native controls read back.

#include "driver/Driver.h"

#include "vcl/win32/Win32Peers.h"

// GDI+ wants the COM types that a lean windows.h leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <thread>
#include <utility>

namespace driver {

namespace {

using vcl::win32::HandleOf;

// The first call measures, the second fills. The length is passed explicitly, so no terminator is
// counted or written. Empty text returns early because the conversion treats a length of 0 as an
// error.
std::string utf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr,
                        nullptr);
    return result;
}

// The reverse of utf8(), with the same two calls. The result is UTF-16, so a character beyond the
// basic plane takes two elements, and type() handles each on its own.
std::wstring wide(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

std::string windowText(HWND window) { return utf8(vcl::win32::WindowText(window)); }

// The face the font mapper chose for a font.
std::string chosenFace(HFONT font)
{
    HDC dc = GetDC(nullptr);
    // A font's own record holds the face that was asked for; only a font selected into a device
    // context reveals the face that was found. The old font goes back before the context is
    // released, and the caller keeps ownership of its font.
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return utf8(face);
}

std::wstring className(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Runs the thread's messages as the program's loop does until the input
// sent so far has been handled and nothing more arrives.
void pump(std::chrono::milliseconds settle = std::chrono::milliseconds(3))
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int quiet = 0;
    while (quiet < 3 && std::chrono::steady_clock::now() < deadline) {
        MSG message;
        bool handled = false;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Repaints and timers come back on their own; they are not
            // the answer to input.
            if (message.message != WM_PAINT && message.message != WM_TIMER)
                handled = true;
            if (message.message == WM_QUIT)
                continue;
            // Inside a box's own loop (random pupils act while it is up), its
            // messages go as that loop sends them.
            HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
            wchar_t kind[16] = {};
            if (root && GetClassNameW(root, kind, 16) && std::wstring_view(kind) == L"#32770") {
                if (!CallMsgFilterW(&message, MSGF_DIALOGBOX) && !IsDialogMessageW(root, &message)) {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
                continue;
            }
            vcl::win32::ProcessMessage(message);
        }
        quiet = handled ? 0 : quiet + 1;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(settle.count()), QS_ALLINPUT);
    }
}

// The inputs go in one call, so that the user's or another program's input cannot come between
// them. pump() then has them handled before the test goes on. Typing an empty text ends up here
// with nothing to send.
void send(std::vector<INPUT> inputs)
{
    if (inputs.empty())
        return;
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (sent != inputs.size())
        throw std::runtime_error("SendInput refused the input");
    pump();
}

INPUT keyInput(WORD virtualKey, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (virtualKey) {
    case VK_DELETE: case VK_HOME: case VK_END: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_INSERT:
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        break;
    default:
        break;
    }
    return input;
}

// A key pressed and released with its modifiers held.
void addKeyStroke(std::vector<INPUT>& inputs, WORD virtualKey, unsigned modifiers)
{
    // Modifiers go down in this order and come up in reverse. Shift with Insert adds four inputs:
    // Shift down, Insert down, Insert up, Shift up. The strokes are appended, so type() can
    // collect a whole text before sending.
    const std::pair<unsigned, WORD> held[] = {{Shift, VK_SHIFT}, {Ctrl, VK_CONTROL}, {Alt, VK_MENU}};
    for (const auto& [flag, key] : held) {
        if (modifiers & flag)
            inputs.push_back(keyInput(key, false));
    }
    inputs.push_back(keyInput(virtualKey, false));
    inputs.push_back(keyInput(virtualKey, true));
    for (auto it = std::rbegin(held); it != std::rend(held); ++it) {
        if (modifiers & it->first)
            inputs.push_back(keyInput(it->second, true));
    }
}

WORD virtualKey(Key key)
{
    switch (key) {
    case Key::Tab: return VK_TAB;
    case Key::Return: return VK_RETURN;
    case Key::Escape: return VK_ESCAPE;
    case Key::Space: return VK_SPACE;
    case Key::Backspace: return VK_BACK;
    case Key::Delete: return VK_DELETE;
    case Key::Home: return VK_HOME;
    case Key::End: return VK_END;
    case Key::Left: return VK_LEFT;
    case Key::Insert: return VK_INSERT;
    case Key::A: return 'A';
    case Key::C: return 'C';
    case Key::H: return 'H';
    case Key::V: return 'V';
    case Key::X: return 'X';
    case Key::Z: return 'Z';
    case Key::Right: return VK_RIGHT;
    case Key::Up: return VK_UP;
    case Key::Down: return VK_DOWN;
    }
    return 0;
}

UINT dpiOf(const TControl& control) { return vcl::win32::PeerOf(control).Dpi(); }

// The ink of a control's text as the screen shows it: inside the control's
// border, the commonest colour of its pixels but its ground, the commonest
// of all. Black, as good as any, where the control shows no text.
TColor inkOf(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    pump();
    RECT r;
    GetWindowRect(window, &r);
    const bool label = _wcsicmp(className(window).c_str(), L"Static") == 0; // painted by the program, no border
    const int border = label ? 0 : 5;
    const int width = r.right - r.left - 2 * border, height = r.bottom - r.top - 2 * border;
    if (width <= 0 || height <= 0)
        return 0;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP pixels = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, pixels);
    BitBlt(memory, 0, 0, width, height, screen, r.left + border, r.top + border, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    GetDIBits(memory, pixels, 0, static_cast<UINT>(height), bits.data(), &info, DIB_RGB_COLORS);
    DeleteObject(pixels);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    std::map<std::uint32_t, int> counts;
    for (const std::uint32_t pixel : bits)
        ++counts[pixel & 0xFFFFFF];
    std::vector<std::pair<int, std::uint32_t>> byCount;
    for (const auto& [colour, count] : counts)
        byCount.emplace_back(count, colour);
    std::sort(byCount.rbegin(), byCount.rend());
    if (byCount.size() < 2)
        return 0;
    const std::uint32_t rgb = byCount[1].second; // 0xRRGGBB
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

Box readBox(HWND window)
{
    Box box;
    box.title = windowText(window);
    // The text is the static of id 0xFFFF, read as the message it shows:
    // the back end breaks a word too wide for the box into lines, and no
    // message of the program has a line break of its own. The icon, if
    // any, is a static showing one.
    box.text = windowText(GetDlgItem(window, 0xFFFF));
    // The break is removed and not replaced by a space, so a word split over two lines comes back
    // whole.
    std::erase(box.text, '\n');
    // A system icon loaded with no module is shared: each load gives the same handle. That is why
    // comparing handles below is enough, and why it is not destroyed.
    const HICON stop = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_HAND));
    // The children come in Z order, which is therefore also the order of the captions in
    // box.buttons.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        const std::wstring kind = className(child);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        // A static's type is a number in the low style bits, not a flag of its own, so it has to
        // be masked out before the comparison.
        if (_wcsicmp(kind.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
            const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            if (icon)
                box.icon = icon == stop ? Box::Icon::Error : Box::Icon::Other;
        } else if (_wcsicmp(kind.c_str(), L"Button") == 0) {
            std::string caption = windowText(child);
            // An ampersand marks the access key in a caption: "&Yes" is reported as "Yes".
            caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
            box.buttons.push_back(caption);
        }
    }
    return box;
}

// What the watch over boxes for expectBoxes has seen, and what it runs
// while the first is up.
struct BoxWatch {
    std::vector<Box> seen;
    // Windows already dealt with. A box that is still closing stays visible for a while and would
    // otherwise be read and answered again at the next tick.
    std::vector<HWND> known;
    // Points at the function passed to expectBoxes, which outlives the watch because the watch
    // ends before that call returns.
    const std::function<void()>* whileOpen = nullptr;
    // Limits the wait for the first box only; once one has been seen it no longer matters.
    std::chrono::steady_clock::time_point until;
};
// A timer callback is given no pointer of the caller's, so the watch is reached through this
// global. It is set only while expectBoxes runs its action, and null tells a late tick that there
// is nothing to write to.
BoxWatch* watch = nullptr;

// #32770 is the system's window class for dialogs, message boxes included. `result` carries the
// address of the caller's HWND. Returning FALSE ends the search, so each tick takes one new box at
// most.
BOOL CALLBACK findNewBox(HWND window, LPARAM result)
{
    if (IsWindowVisible(window) && className(window) == L"#32770" &&
        std::find(watch->known.begin(), watch->known.end(), window) == watch->known.end()) {
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
    }
    return TRUE;
}

// Runs in whichever message loop dispatches the timer, a box's own modal loop included. Each tick
// looks for one box not seen yet, reads it, runs `whileOpen` if it is the first, and presses its
// OK.
void CALLBACK watchBoxes(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (!watch)
        return;
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findNewBox, reinterpret_cast<LPARAM>(&box));
    if (!box) {
        // Past the deadline with no box, only the watching stops. The action itself is not
        // interrupted; expectBoxes still waits for it to return.
        if (watch->known.empty() && std::chrono::steady_clock::now() > watch->until)
            KillTimer(nullptr, timer);
        return;
    }
    // Must come before `whileOpen` runs: the messages pumped there fire this callback again, and
    // the nested call has to find this box already known.
    watch->known.push_back(box);
    watch->seen.push_back(readBox(box));
    // Say the action opens box A, and `whileOpen` opens box B. A is the first, so `whileOpen`
    // runs; a nested tick finds B, counts two and goes straight to pressing B's OK. When
    // `whileOpen` returns, `box` is still A, because it is a local, and A is closed last.
    if (watch->known.size() == 1) {
        // The timer fires in the loops `whileOpen` pumps too, and closes
        // any box that opens there.
        (*watch->whileOpen)();
    }
    // Posted and not sent, so the box handles its OK in its own loop after this callback has
    // returned. The message is the one the button gives its parent when clicked.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

BOOL CALLBACK findShownBox(HWND window, LPARAM result)
{
    if (IsWindowVisible(window) && className(window) == L"#32770") {
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
    }
    return TRUE;
}

HWND shownBox()
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findShownBox, reinterpret_cast<LPARAM>(&box));
    return box;
}

// A mouse event at a point of the screen, in pixels.
INPUT mouseInput(POINT at, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return input;
}

// The step of random pupils whose box is watched for, and what runs in the
// box's loop once it is up.
struct StepWatch {
    HWND before;
    const std::function<void()>* insideBox;
    bool entered = false;
};
StepWatch* stepWatch = nullptr;

void CALLBACK watchStep(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (!stepWatch || stepWatch->entered)
        return;
    HWND box = shownBox();
    if (!box || box == stepWatch->before)
        return;
    KillTimer(nullptr, timer);
    stepWatch->entered = true;
    StepWatch* mine = stepWatch;
    (*mine->insideBox)();
}

class Win32Driver : public Driver {
public:
    void show(TForm& form) override
    {
        form.Show();
        HWND window = HandleOf(form);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // SendInput's keys go to the foreground window, and Windows may refuse a request to come
        // to the front. The request is therefore repeated, with messages handled in between, for
        // up to ten seconds.
        while (GetForegroundWindow() != window && std::chrono::steady_clock::now() < deadline) {
            SetForegroundWindow(window);
            pump();
        }
        pump();
    }

    void click(TControl& control) override
    {
        RECT r;
        GetWindowRect(HandleOf(control), &r);
        // Absolute mouse positions run from 0 to 65535 across the primary
        // screen.
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
        INPUT input[3] = {};
        for (INPUT& i : input) {
            i.type = INPUT_MOUSE;
            // The 1 makes up for rounding down. On a screen 1920 wide, x = 100 scales to 3413,
            // which maps back to 99.99 and so to pixel 99; 3414 maps back to 100.
            i.mi.dx = MulDiv(x, 65536, width) + 1;
            i.mi.dy = MulDiv(y, 65536, height) + 1;
        }
        // The move comes first; the press and the release carry no move flag and act where it left
        // the pointer.
        input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
        input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
        send({std::begin(input), std::end(input)});
    }

    void type(TControl& control, std::string_view text) override
    {
        focus(control);
        std::vector<INPUT> inputs;
        for (const wchar_t character : wide(text)) {
            // The low byte is the key, the high byte the modifiers it needs: 1 for Shift, 2 for
            // Ctrl, 4 for Alt. On a US layout 'A' gives 0x0141, the A key with Shift. A result of
            // -1 means that the current layout has no key for the character.
            const SHORT scan = VkKeyScanW(character);
            if (scan != -1 && LOBYTE(scan) != 0xFF) {
                unsigned modifiers = NoModifier;
                if (HIBYTE(scan) & 1)
                    modifiers |= Shift;
                if (HIBYTE(scan) & 2)
                    modifiers |= Ctrl;
                if (HIBYTE(scan) & 4)
                    modifiers |= Alt;
                addKeyStroke(inputs, LOBYTE(scan), modifiers);
            } else {
                // A key of another layout: the character itself.
                for (const bool up : {false, true}) {
                    INPUT input{};
                    input.type = INPUT_KEYBOARD;
                    input.ki.wScan = character;
                    // With this flag the scan code field carries a UTF-16 unit and the virtual key
                    // stays 0, so the character arrives whatever the keyboard layout.
                    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
                    inputs.push_back(input);
                }
            }
        }
        send(inputs);
    }

    void press(TControl& control, Key key, unsigned modifiers) override
    {
        focus(control);
        std::vector<INPUT> inputs;
        addKeyStroke(inputs, virtualKey(key), modifiers);
        send(inputs);
    }

    void hold(TControl& control, Key key, int repeats) override
    {
        // A key down again before it is up is a repeat: the system sets
        // bit 30 of the message, the key's previous state. Each is handled
        // before the next, so it goes to the focus of that moment.
        focus(control);
        const WORD code = virtualKey(key);
        for (int down = 0; down <= repeats; ++down)
            send({keyInput(code, false)});
        send({keyInput(code, true)});
    }

    void paste(TControl& control, std::string_view text) override
    {
        // The clipboard is filled before the keystroke, whose handler reads it. The text stays
        // there afterwards.
        setClipboardText(text);
        press(control, Key::Insert, Shift);
    }

    void select(TControl& control, int start, int length) override
    {
        focus(control);
        // The message takes two positions, not a position and a length: start 2 and length 3
        // select from 2 to 5.
        SendMessageW(HandleOf(control), EM_SETSEL, static_cast<WPARAM>(start), start + length);
        pump();
    }

    void setClipboardText(std::string_view text) override
    {
        const std::wstring characters = wide(text);
        // The extra character is the terminating zero, which this clipboard format requires;
        // c_str() supplies it for the copy.
        const std::size_t bytes = (characters.size() + 1) * sizeof(wchar_t);
        // The clipboard accepts only movable memory, which has to be locked to get a pointer for
        // the copy.
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        void* locked = memory ? GlobalLock(memory) : nullptr;
        if (!locked)
            throw std::runtime_error("no memory for the clipboard's text");
        std::memcpy(locked, characters.c_str(), bytes);
        GlobalUnlock(memory);
        // The clipboard owns the memory once it has taken it, not before.
        if (!OpenClipboard(nullptr)) {
            GlobalFree(memory);
            throw std::runtime_error("the clipboard cannot be opened");
        }
        EmptyClipboard();
        // The result is kept and not acted on at once, so that the clipboard is closed on failure
        // too. Left open, it would be blocked for other programs.
        const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        CloseClipboard();
        if (!taken) {
            GlobalFree(memory);
            throw std::runtime_error("the clipboard refused the text");
        }
    }

    std::string clipboardText() override
    {
        if (!OpenClipboard(nullptr))
            throw std::runtime_error("the clipboard cannot be opened");
        std::wstring characters;
        // The handle still belongs to the clipboard, so the text is copied and the memory unlocked
        // but not freed. With no text on the clipboard the result is empty.
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
                characters = locked;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return utf8(characters);
    }

    std::string selectedText(const TControl& control) override
    {
        DWORD start = 0, end = 0;
        HWND window = HandleOf(control);
        SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // The positions count UTF-16 units, so the cut is made in the wide text and the piece
        // converted afterwards. In UTF-8, where a Cyrillic letter takes two bytes, the same
        // numbers would cut elsewhere.
        return utf8(vcl::win32::WindowText(window).substr(start, end - start));
    }

    int caretPosition(const TControl& control) override
    {
        // The caret is where the system draws it: the end of the selection
        // that moved last.
        HWND window = HandleOf(control);
        DWORD start = 0, end = 0;
        SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        POINT caret;
        // Without a selection both ends are equal, and without the focus the system's caret is not
        // this control's, so the end is the answer in both cases.
        if (start == end || GetFocus() != window || !GetCaretPos(&caret))
            return static_cast<int>(end);
        // The low word is the character index at the caret's point. With 2 to 5 selected, a caret
        // drawn at 2 gives 2, the start, as after a drag to the left; one drawn at 5 gives the
        // end.
        const auto found = SendMessageW(window, EM_CHARFROMPOS, 0, MAKELPARAM(caret.x, caret.y));
        return LOWORD(found) <= start ? static_cast<int>(start) : static_cast<int>(end);
    }

    std::string text(const TControl& control) override { return windowText(HandleOf(control)); }
    bool visible(const TControl& control) override { return IsWindowVisible(HandleOf(control)); }
    bool enabled(const TControl& control) override { return IsWindowEnabled(HandleOf(control)); }

    TControl* focused(const TForm& form) override
    {
        // GetFocus sees only windows of the calling thread, so the tests have to run on the thread
        // that made the form.
        HWND focus = GetFocus();
        for (TControl* control : form.Controls()) {
            if (HandleOf(*control) == focus)
                return control;
        }
        return nullptr;
    }

    TRect bounds(const TControl& control) override
    {
        HWND window = HandleOf(control);
        const UINT dpi = dpiOf(control);
        const auto unscaled = [dpi](int pixels) { return vcl::win32::Unscaled(pixels, dpi); };
        RECT r;
        // A control is measured against its parent's client area, as its Left and Top are. A form
        // has no parent here and is measured by its own client area in screen positions, without
        // the frame.
        if (const TControl* form = control.Parent()) {
            GetWindowRect(window, &r);
            // The rectangle is passed as two points, so both corners move by the same amount and
            // its size is kept.
            MapWindowPoints(nullptr, HandleOf(*form), reinterpret_cast<POINT*>(&r), 2);
        } else {
            GetClientRect(window, &r);
            MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
        }
        return {unscaled(r.left), unscaled(r.top), unscaled(r.right - r.left), unscaled(r.bottom - r.top)};
    }

    Font font(const TControl& control) override
    {
        HWND window = HandleOf(control);
        const auto handle = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
        LOGFONTW logical{};
        GetObjectW(handle, sizeof logical, &logical);
        const int height = logical.lfHeight < 0 ? -logical.lfHeight : logical.lfHeight;
        return {chosenFace(handle), vcl::win32::Unscaled(height, dpiOf(control)), logical.lfItalic != 0,
                logical.lfWeight >= FW_BOLD, inkOf(window)};
    }

    // The face Windows' font mapper gives a designed one with Cyrillic: the
    // face itself where it has Cyrillic, as Arial and Times New Roman do;
    // a bitmap face such as MS Sans Serif is made per code page, and where
    // its Cyrillic version is missing (a Western Windows) another face.
    std::string faceFor(const std::string& designed) override
    {
        LOGFONTW logical{};
        logical.lfHeight = -11;
        logical.lfCharSet = RUSSIAN_CHARSET;
        const std::u16string name = AnsiString::FromUtf8(designed).ToUtf16();
        // At most 31 characters are copied, so the last element keeps the zero from the
        // initialisation and the name stays terminated.
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1), logical.lfFaceName);
        HFONT font = CreateFontIndirectW(&logical);
        const std::string face = chosenFace(font);
        // Possible only because chosenFace() has put the old font back: a font still selected into
        // a device context must not be deleted.
        DeleteObject(font);
        return face;
    }

    TColor shownColor(TColor designed) override
    {
        // Anything in the top byte marks a system colour, with its index in the lowest byte:
        // 0x80000005 asks for GetSysColor(5). Other values are already colours and keep their low
        // 24 bits.
        if (designed >> 24)
            return GetSysColor(static_cast<int>(designed & 0xFF));
        return designed & 0xFFFFFF;
    }

    void pressFromOutside(TControl& button) override
    {
        HWND native = HandleOf(button);
        // Gives the parent the notification a clicked button would, with no mouse input and no
        // change of focus made here. It is posted, so the handler runs from the message loop in
        // pump(), as it would for a real click.
        PostMessageW(GetParent(native), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(native), BN_CLICKED),
                     reinterpret_cast<LPARAM>(native));
        pump();
    }

    std::string windowTitle(const TForm& form) override { return windowText(HandleOf(form)); }

    Frame frame(const TForm& form) override
    {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(HandleOf(form), GWL_STYLE));
        return {(style & WS_THICKFRAME) != 0, (style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0,
                (style & WS_SYSMENU) != 0};
    }

    bool grab(const TForm& form, const std::string& path) override
    {
        // What the screen shows where the window stands, frame included.
        HWND window = HandleOf(form);
        // Repaints frame and children at once, so that the copy below does not pick up stale
        // pixels. Because it copies the screen, anything lying over the window ends up in the
        // picture.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pump();
        RECT r;
        GetWindowRect(window, &r);
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP pixels = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
        HGDIOBJ old = SelectObject(memory, pixels);
        const bool copied = BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
        // The bitmap has to leave the device context before GDI+ reads it below.
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);

        bool saved = false;
        ULONG_PTR token = 0;
        const Gdiplus::GdiplusStartupInput startup;
        // GDI+ is started only after a successful copy, and shut down only if it started.
        if (copied && Gdiplus::GdiplusStartup(&token, &startup, nullptr) == Gdiplus::Ok) {
            // GDI+'s own PNG encoder.
            const CLSID png = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
            {
                // The inner block destroys the picture before GDI+ shuts down; its destructor must
                // not run later. The picture does not take over `pixels`, which is deleted
                // separately at the end.
                Gdiplus::Bitmap picture(pixels, nullptr);
                saved = picture.Save(wide(path).c_str(), &png, nullptr) == Gdiplus::Ok;
            }
            Gdiplus::GdiplusShutdown(token);
        }
        DeleteObject(pixels);
        return saved;
    }

    std::optional<Box> expectBox(const std::function<void()>& action, std::chrono::milliseconds deadline) override
    {
        // Only the first box is reported, but later ones are answered with OK too, so that the
        // action can return.
        std::vector<Box> seen = expectBoxes(action, [] {}, deadline);
        return seen.empty() ? std::nullopt : std::optional<Box>(seen.front());
    }

    std::vector<Box> expectBoxes(const std::function<void()>& action, const std::function<void()>& whileOpen,
                                 std::chrono::milliseconds deadline) override
    {
        // A box runs its own modal loop inside the action; a thread timer
        // fires in that loop too, and watches for boxes there. Stopped
        // however the action ends: the watch must not outlive what it
        // writes to.
        BoxWatch seen;
        seen.whileOpen = &whileOpen;
        seen.until = std::chrono::steady_clock::now() + deadline;
        // Set before the timer starts, so the first tick already finds it.
        watch = &seen;
        {
            struct Poll {
                UINT_PTR timer = SetTimer(nullptr, 0, 5, watchBoxes);
                // Runs when the action returns and also when it throws. A timer message may still
                // be queued after KillTimer; clearing `watch` makes the callback ignore it.
                ~Poll()
                {
                    KillTimer(nullptr, timer);
                    watch = nullptr;
                }
            } poll;
            action();
        }
        // Handles what closing the boxes left in the queue before the test looks at the form
        // again.
        pump();
        return seen.seen;
    }

    bool routesInput() const override { return true; }

    void keyDown(TForm&, Key key, unsigned modifiers, bool autoRepeat) override
    {
        // Down again before it is up: the system marks it a repeat.
        std::vector<INPUT> inputs;
        const std::pair<unsigned, WORD> held[] = {{Shift, VK_SHIFT}, {Ctrl, VK_CONTROL}, {Alt, VK_MENU}};
        for (const auto& [flag, code] : held) {
            if ((modifiers & flag) && !autoRepeat)
                inputs.push_back(keyInput(code, false));
        }
        inputs.push_back(keyInput(virtualKey(key), false));
        send(inputs);
    }

    void keyUp(TForm&, Key key, unsigned modifiers) override
    {
        std::vector<INPUT> inputs{keyInput(virtualKey(key), true)};
        const std::pair<unsigned, WORD> held[] = {{Alt, VK_MENU}, {Ctrl, VK_CONTROL}, {Shift, VK_SHIFT}};
        for (const auto& [flag, code] : held) {
            if (modifiers & flag)
                inputs.push_back(keyInput(code, true));
        }
        send(inputs);
    }

    void typeCharacter(TForm&, std::string_view utf8) override
    {
        std::vector<INPUT> inputs;
        for (const wchar_t character : wide(utf8)) {
            const SHORT scan = VkKeyScanW(character);
            if (scan != -1 && LOBYTE(scan) != 0xFF) {
                addKeyStroke(inputs, LOBYTE(scan), (HIBYTE(scan) & 1 ? Shift : NoModifier) |
                                                       (HIBYTE(scan) & 2 ? Ctrl : NoModifier) |
                                                       (HIBYTE(scan) & 4 ? Alt : NoModifier));
            } else {
                for (const bool up : {false, true}) {
                    INPUT input{};
                    input.type = INPUT_KEYBOARD;
                    input.ki.wScan = character;
                    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
                    inputs.push_back(input);
                }
            }
        }
        send(inputs);
    }

    void clickAt(TForm& form, int x, int y, bool twice) override
    {
        const UINT dpi = dpiOf(form);
        POINT at{vcl::win32::Scaled(x, dpi), vcl::win32::Scaled(y, dpi)};
        ClientToScreen(HandleOf(form), &at);
        clickScreen(at, twice);
    }

    void clickBoxOk() override
    {
        HWND box = shownBox();
        HWND ok = box ? GetDlgItem(box, IDOK) : nullptr;
        if (!ok)
            return;
        RECT r;
        GetWindowRect(ok, &r);
        clickScreen({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, false);
    }

    std::optional<Box> openBox() override
    {
        HWND box = shownBox();
        return box ? std::optional<Box>(readBox(box)) : std::nullopt;
    }

    std::optional<TRect> boxBounds(TForm& form) override
    {
        HWND box = shownBox();
        if (!box)
            return std::nullopt;
        RECT r;
        GetWindowRect(box, &r);
        MapWindowPoints(nullptr, HandleOf(form), reinterpret_cast<POINT*>(&r), 2);
        const UINT dpi = dpiOf(form);
        const auto unscaled = [dpi](int pixels) { return vcl::win32::Unscaled(pixels, dpi); };
        return TRect{unscaled(r.left), unscaled(r.top), unscaled(r.right - r.left), unscaled(r.bottom - r.top)};
    }

    Selection selection(const TControl& edit) override
    {
        DWORD start = 0, end = 0;
        SendMessageW(HandleOf(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end - start)};
    }

    void step(const std::function<void()>& input, const std::function<void()>& insideBox) override
    {
        // A box runs its own modal loop inside the input; a thread timer
        // fires in that loop too.
        StepWatch watching{shownBox(), &insideBox};
        StepWatch* outer = std::exchange(stepWatch, &watching);
        const UINT_PTR timer = SetTimer(nullptr, 0, 5, watchStep);
        try {
            input();
        } catch (...) {
            KillTimer(nullptr, timer);
            stepWatch = outer;
            throw;
        }
        KillTimer(nullptr, timer);
        stepWatch = outer;
        pump();
    }

    void shortenDoubleClicks() override
    {
        // Random pupils' clicks come faster than any hand's: two clicks
        // make a double one only when a session asks.
        SetDoubleClickTime(40);
    }

private:
    std::chrono::steady_clock::time_point lastClick_{};

    void clickScreen(POINT at, bool second)
    {
        // A click too soon after the last would be a double click's second.
        if (!second) {
            const auto wait = lastClick_ + std::chrono::milliseconds(GetDoubleClickTime() + 10) - std::chrono::steady_clock::now();
            if (wait > std::chrono::milliseconds(0))
                std::this_thread::sleep_for(wait);
        }
        send({mouseInput(at, MOUSEEVENTF_MOVE), mouseInput(at, MOUSEEVENTF_LEFTDOWN), mouseInput(at, MOUSEEVENTF_LEFTUP)});
        lastClick_ = std::chrono::steady_clock::now();
    }

    static void focus(TControl& control)
    {
        HWND window = HandleOf(control);
        // Setting the focus only when it is elsewhere spares the control needless focus messages.
        // pump() lets the focus handlers finish before any key is sent.
        if (GetFocus() != window) {
            SetFocus(window);
            pump();
        }
    }
};

} // namespace

// One driver for the whole program, built on the first call. The browser's driver defines the same
// function, so only one of them can be linked in.
Driver& theDriver()
{
    static Win32Driver driver;
    return driver;
}

} // namespace driver
