// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/win32/Win32Peers.h"
#include "rtl/Keys.h"

#include <commctrl.h>
#include <initguid.h>
#include <oleacc.h>

namespace vcl::win32 {

LRESULT CALLBACK ControlSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* peer = reinterpret_cast<NativePeer*>(data);
    try {
        LRESULT result = 0;
        if (message != WM_NCDESTROY && peer->HandleMessage(message, wParam, lParam, result))
            return result;
    } catch (...) {
        // Handlers report their own failures; nothing may unwind into the
        // window system.
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, ControlSubclass, 0);
        peer->hwnd_ = nullptr;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

void Subclass(HWND window, NativePeer& peer)
{
    SetWindowSubclass(window, ControlSubclass, 0, reinterpret_cast<DWORD_PTR>(&peer));
}

NativePeer& PeerOf(const TControl& control) { return dynamic_cast<NativePeer&>(control.Peer()); }

namespace {

// The annotation service, from the first field named until the window
// system stops (COM with it).
IAccPropServices* accessibleNames = nullptr;

// Screen readers announce a field by the name given here; the system's
// own guess would be whatever static text precedes it.
void SetAccessibleName(HWND window, const std::wstring& name)
{
    if (!accessibleNames &&
        FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&accessibleNames))))
        accessibleNames = nullptr;
    if (accessibleNames && window)
        accessibleNames->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                        name.c_str());
}

template <typename Base>
class ChildPeer : public Base, public NativePeer {
public:
    ChildPeer(Win32FormPeer& form, const wchar_t* windowClass, DWORD style, DWORD exStyle) : form_(form)
    {
        const int id = form.Adopt(*this);
        hwnd_ = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0,
                                0, form.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
        Subclass(hwnd_, *this);
        Rescale();
    }
    ~ChildPeer() override
    {
        form_.Forget(*this);
        // What the derived peer handled has gone already: the control's
        // last messages go to the control alone.
        if (hwnd_) {
            RemoveWindowSubclass(hwnd_, ControlSubclass, 0);
            DestroyWindow(hwnd_);
        }
        if (font_handle_)
            DeleteObject(font_handle_);
    }

    void SetBounds(const TRect& bounds) override
    {
        bounds_ = bounds;
        Place();
    }
    void SetVisible(bool visible) override { ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }
    void SetEnabled(bool enabled) override { EnableWindow(hwnd_, enabled); }
    void SetFont(const TFont& font) override
    {
        font_ = font;
        Rescale();
    }
    bool Focused() const override { return hwnd_ && GetFocus() == hwnd_; }
    void SetFocus() override { ::SetFocus(hwnd_); }

    UINT Dpi() const override { return form_.Dpi(); }
    void Rescale() override
    {
        HFONT old = font_handle_;
        font_handle_ = CreateFontAt(font_, Dpi());
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_handle_), FALSE);
        if (old)
            DeleteObject(old);
        Place();
        InvalidateRect(hwnd_, nullptr, TRUE);
    }

protected:
    virtual void Place()
    {
        const UINT dpi = Dpi();
        SetWindowPos(hwnd_, nullptr, Scaled(bounds_.Left, dpi), Scaled(bounds_.Top, dpi), Scaled(bounds_.Width, dpi),
                     Scaled(bounds_.Height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    }

    Win32FormPeer& form_;
    TRect bounds_;
    HFONT font_handle_ = nullptr;
};

// Labels are painted by the program, as the platform's own are: the text
// on the form's colour, measured and drawn with the same rules.
class Win32LabelPeer : public ChildPeer<LabelPeer> {
public:
    explicit Win32LabelPeer(Win32FormPeer& form) : ChildPeer(form, L"STATIC", SS_OWNERDRAW, 0) {}

    void SetBounds(const TRect& bounds) override
    {
        wrapWidth_ = bounds.Width;
        ChildPeer::SetBounds(bounds);
    }
    void SetCaption(const AnsiString& caption) override
    {
        caption_ = ToWide(caption);
        SetWindowTextW(hwnd_, caption_.c_str());
        Place();
        InvalidateRect(hwnd_, nullptr, TRUE);
        if (named_)
            SetAccessibleName(named_, caption_);
    }
    void SetWordWrap(bool wrap) override
    {
        wrap_ = wrap;
        Place();
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    void SetFocusControl(ControlPeer& control) override
    {
        named_ = dynamic_cast<NativePeer&>(control).Handle();
        SetAccessibleName(named_, caption_);
    }

private:
    // The lines of a wrapping label stand a line's spacing apart, leading
    // included.
    UINT textFormat() const
    {
        return DT_NOPREFIX | DT_EXPANDTABS | (wrap_ ? DT_WORDBREAK | DT_EXTERNALLEADING : 0);
    }

    // Sized to the caption as the font draws it; an empty caption takes
    // the room of a space, so the label keeps its line's height.
    void Place() override
    {
        const UINT dpi = Dpi();
        RECT text{0, 0, wrap_ ? Scaled(wrapWidth_, dpi) : 0, 0};
        HDC dc = GetDC(hwnd_);
        HGDIOBJ old = SelectObject(dc, font_handle_);
        const std::wstring measured = caption_.empty() ? L" " : caption_;
        DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &text, DT_CALCRECT | textFormat());
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
        const int width = wrap_ ? Scaled(wrapWidth_, dpi) : text.right;
        const int height = text.bottom;
        bounds_.Width = wrap_ ? wrapWidth_ : ceilUnscaled(width, dpi);
        bounds_.Height = ceilUnscaled(height, dpi);
        SetWindowPos(hwnd_, nullptr, Scaled(bounds_.Left, dpi), Scaled(bounds_.Top, dpi), width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void Draw(const DRAWITEMSTRUCT& item, HBRUSH formBrush) override
    {
        HDC dc = item.hDC;
        RECT area = item.rcItem;
        FillRect(dc, &area, formBrush);
        HGDIOBJ old = SelectObject(dc, font_handle_);
        SetTextColor(dc, TextColor());
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &area, textFormat());
        SelectObject(dc, old);
    }
    static int ceilUnscaled(int pixels, UINT dpi)
    {
        return static_cast<int>((static_cast<UINT>(pixels) * USER_DEFAULT_SCREEN_DPI + dpi - 1) / dpi);
    }

    std::wstring caption_;
    bool wrap_ = false;
    int wrapWidth_ = 0; // the width a word-wrapping label keeps
    HWND named_ = nullptr;
};

class Win32EditPeer : public ChildPeer<EditPeer> {
public:
    Win32EditPeer(TEdit& owner, Win32FormPeer& form)
        : ChildPeer(form, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE), owner_(owner)
    {
        SendMessageW(hwnd_, EM_SETLIMITTEXT, TEdit::MaxLength, 0);
    }

    AnsiString Text() const override { return FromWide(WindowText(hwnd_)); }
    void SetText(const AnsiString& text) override { SetWindowTextW(hwnd_, ToWide(text).c_str()); }

private:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case WM_GETDLGCODE: {
            // Enter and Escape are typed into the field (and dropped by its
            // filter) rather than taken by the dialog manager.
            const auto* keyMessage = reinterpret_cast<const MSG*>(lParam);
            result = DefSubclassProc(hwnd_, message, wParam, lParam);
            if (keyMessage && keyMessage->message == WM_KEYDOWN &&
                (keyMessage->wParam == VK_RETURN || keyMessage->wParam == VK_ESCAPE))
                result |= DLGC_WANTMESSAGE;
            return true;
        }
        case WM_CHAR: {
            const char typed = cp1251::Encode(static_cast<char32_t>(typedCharacter(wParam, lParam)));
            const KeyOutcome outcome = owner_.KeyPress(typed);
            result = 0;
            switch (outcome.action) {
            case KeyAction::Drop:
                break;
            case KeyAction::EraseBack:
                backspace();
                break;
            case KeyAction::Native:
            case KeyAction::Insert:
                result = DefSubclassProc(hwnd_, message, cp1251::Decode(static_cast<unsigned char>(outcome.character)),
                                         lParam);
                break;
            }
            return true;
        }
        default:
            return false;
        }
    }

    // Ctrl+Backspace types character 127 on Windows; Wine types a plain
    // backspace for it, which would delete.
    static WPARAM typedCharacter(WPARAM character, LPARAM keyData)
    {
        const auto scanCode = static_cast<UINT>((keyData >> 16) & 0xFF);
        if (character == static_cast<WPARAM>(keys::Backspace) && GetKeyState(VK_CONTROL) < 0 &&
            scanCode == MapVirtualKeyW(VK_BACK, MAPVK_VK_TO_VSC))
            return static_cast<WPARAM>(keys::CtrlBackspace);
        return character;
    }

    void backspace()
    {
        DWORD start = 0, end = 0;
        SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        if (start == end) {
            if (start == 0)
                return;
            SendMessageW(hwnd_, EM_SETSEL, start - 1, end);
        }
        SendMessageW(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
    }

    HBRUSH Colors(HDC dc, HBRUSH) override
    {
        SetTextColor(dc, TextColor());
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW);
    }

    TEdit& owner_;
};

class Win32ButtonPeer : public ChildPeer<ButtonPeer> {
public:
    Win32ButtonPeer(TButton& owner, Win32FormPeer& form)
        : ChildPeer(form, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0), owner_(owner)
    {
    }

    void SetCaption(const AnsiString& caption) override { SetWindowTextW(hwnd_, ToWide(caption).c_str()); }

private:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // The focused button is the default one: Enter presses it, and it
        // shows so.
        if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
            result = DefSubclassProc(hwnd_, message, wParam, lParam);
            SendMessageW(hwnd_, BM_SETSTYLE, message == WM_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
            return true;
        }
        return false;
    }
    void Notified(WORD code) override
    {
        if (code == BN_CLICKED)
            owner_.Click();
    }

    TButton& owner_;
};

Win32FormPeer& formPeer(FormPeer& form) { return dynamic_cast<Win32FormPeer&>(form); }

} // namespace

void StopAccessibleNames()
{
    if (accessibleNames)
        accessibleNames->Release();
    accessibleNames = nullptr;
}

} // namespace vcl::win32

namespace vcl {

std::unique_ptr<LabelPeer> CreateLabelPeer(TLabel&, FormPeer& form)
{
    return std::make_unique<win32::Win32LabelPeer>(win32::formPeer(form));
}

std::unique_ptr<EditPeer> CreateEditPeer(TEdit& edit, FormPeer& form)
{
    return std::make_unique<win32::Win32EditPeer>(edit, win32::formPeer(form));
}

std::unique_ptr<ButtonPeer> CreateButtonPeer(TButton& button, FormPeer& form)
{
    return std::make_unique<win32::Win32ButtonPeer>(button, win32::formPeer(form));
}

} // namespace vcl
