// SPDX-License-Identifier: GPL-3.0-or-later
// The peers of the controls a form holds: its labels, fields and buttons.
#include "vcl/win32/Win32Peers.h"
#include "vcl/Forms.h"
#include "rtl/Keys.h"

namespace vcl::win32 {

namespace {

// What the derived peer handled has gone already: the control's last
// messages go to the control alone.
void destroyChild(NativePeer& child, HFONT font)
{
    ForgetField(child);
    if (HWND window = child.Handle()) {
        Unsubclass(child);
        DestroyWindow(window);
    }
    if (font)
        DeleteObject(font);
}

// A native control, made once the form is first shown, at its final place
// with its final font, text and state, as its control has them by then. On
// a form already shown each setting takes effect at once.
template <typename Base, typename Owner>
class ChildPeer : public Base, public NativePeer {
public:
    ChildPeer(Owner& owner, Win32FormPeer& form, const wchar_t* windowClass, DWORD style, DWORD exStyle)
        : owner_(owner), form_(form), windowClass_(windowClass), style_(style), exStyle_(exStyle)
    {
        id_ = form.Adopt(*this);
    }
    NativePeer& Native() override { return *this; }
    ~ChildPeer() override
    {
        form_.Forget(*this);
        destroyChild(*this, font_handle_);
    }

    void Create() override
    {
        if (hwnd_)
            return;
        makeFont();
        const RECT place = Placed();
        hwnd_ = CreateWindowExW(exStyle_, windowClass_, ShownText().c_str(),
                                WS_CHILD | WS_CLIPSIBLINGS | style_ | (owner_.Visible() ? WS_VISIBLE : 0) |
                                    (owner_.Enabled() ? 0 : WS_DISABLED),
                                place.left, place.top, place.right - place.left, place.bottom - place.top,
                                form_.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                                GetModuleHandleW(nullptr), nullptr);
        Subclass(hwnd_, *this);
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_handle_), FALSE);
        Created();
    }

    void SetBounds(const TRect&) override
    {
        if (hwnd_)
            Place();
    }
    void SetVisible(bool visible) override
    {
        if (hwnd_)
            ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
    }
    void SetEnabled(bool enabled) override
    {
        if (hwnd_)
            EnableWindow(hwnd_, enabled);
    }
    void SetFont(const TFont&) override
    {
        if (hwnd_)
            Rescale();
    }
    bool Focused() const override { return hwnd_ && GetFocus() == hwnd_; }
    void SetFocus() override
    {
        if (hwnd_)
            ::SetFocus(hwnd_);
    }
    void Announce(const AnsiString& text) override { AnnounceWith(*this, ToWide(text)); }

    UINT Dpi() const override { return form_.Dpi(); }
    void Rescale() override
    {
        if (!hwnd_)
            return;
        HFONT old = font_handle_;
        makeFont();
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_handle_), FALSE);
        if (old)
            DeleteObject(old);
        Place();
        InvalidateRect(hwnd_, nullptr, TRUE);
    }

protected:
    // The text the control shows; a field's only until it exists.
    virtual std::wstring ShownText() const = 0;
    // The control's place on the form, in screen pixels.
    virtual RECT Placed()
    {
        const UINT dpi = Dpi();
        const TRect& bounds = owner_.BoundsRect();
        const int left = Scaled(bounds.Left, dpi), top = Scaled(bounds.Top, dpi);
        return {left, top, left + Scaled(bounds.Width, dpi), top + Scaled(bounds.Height, dpi)};
    }
    void Place()
    {
        const RECT place = Placed();
        SetWindowPos(hwnd_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The ink the control's text is drawn with.
    COLORREF TextColor() const { return TextColorRefOf(owner_.Font().Color); }
    // Once the native control exists.
    virtual void Created() {}

    Owner& owner_;
    Win32FormPeer& form_;
    HFONT font_handle_ = nullptr;

private:
    void makeFont() { font_handle_ = CreateFontAt(owner_.Font(), Dpi()); }

    const wchar_t* windowClass_;
    DWORD style_, exStyle_;
    int id_ = 0;
};

// Labels are painted by the program, as the platform's own are: the text
// on the form's colour, measured and drawn with the same rules.
class Win32LabelPeer : public ChildPeer<LabelPeer, TLabel> {
public:
    Win32LabelPeer(TLabel& owner, Win32FormPeer& form) : ChildPeer(owner, form, L"STATIC", SS_OWNERDRAW, 0) {}

    void SetCaption(const AnsiString& caption) override
    {
        if (hwnd_) {
            SetWindowTextW(hwnd_, ToWide(caption).c_str());
            Place();
            InvalidateRect(hwnd_, nullptr, TRUE);
        }
        if (named_)
            NameField(*named_, ToWide(caption));
    }
    void SetWordWrap(bool) override
    {
        if (hwnd_) {
            Place();
            InvalidateRect(hwnd_, nullptr, TRUE);
        }
    }
    void SetFocusControl(ControlPeer& control) override
    {
        named_ = &control.Native();
        NameField(*named_, ShownText());
    }

private:
    std::wstring ShownText() const override { return ToWide(owner_.Caption()); }

    // The lines of a wrapping label stand a line's spacing apart, leading
    // included.
    UINT textFormat() const
    {
        return DT_NOPREFIX | DT_EXPANDTABS | (owner_.WordWrap() ? DT_WORDBREAK | DT_EXTERNALLEADING : 0);
    }

    // Sized to the caption as the font draws it;
    // an empty caption takes the room of a space, so the label keeps its
    // line's height.
    RECT Placed() override
    {
        const UINT dpi = Dpi();
        const TRect& bounds = owner_.BoundsRect();
        // A word-wrapping label keeps its width.
        const bool wrap = owner_.WordWrap();
        RECT text{0, 0, wrap ? Scaled(bounds.Width, dpi) : 0, 0};
        HDC dc = MeasuringContext();
        HGDIOBJ old = SelectObject(dc, font_handle_);
        const std::wstring caption = ShownText();
        const std::wstring measured = caption.empty() ? L" " : caption;
        DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &text, DT_CALCRECT | textFormat());
        SelectObject(dc, old);
        const int width = wrap ? Scaled(bounds.Width, dpi) : text.right;
        const int left = Scaled(bounds.Left, dpi), top = Scaled(bounds.Top, dpi);
        return {left, top, left + width, top + text.bottom};
    }
    void Draw(const DRAWITEMSTRUCT& item, HBRUSH formBrush) override
    {
        HDC dc = item.hDC;
        RECT area = item.rcItem;
        FillRect(dc, &area, formBrush);
        HGDIOBJ old = SelectObject(dc, font_handle_);
        SetTextColor(dc, TextColor());
        SetBkMode(dc, TRANSPARENT);
        const std::wstring caption = ShownText();
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &area, textFormat());
        SelectObject(dc, old);
    }

    const NativePeer* named_ = nullptr;
};

class Win32EditPeer : public ChildPeer<EditPeer, TEdit> {
public:
    Win32EditPeer(TEdit& owner, Win32FormPeer& form)
        : ChildPeer(owner, form, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)
    {
    }

    // The field's text is its own: kept here only until the field exists.
    AnsiString Text() const override { return FromWide(hwnd_ ? WindowText(hwnd_) : text_); }
    void SetText(const AnsiString& text) override
    {
        if (hwnd_)
            SetWindowTextW(hwnd_, ToWide(text).c_str());
        else
            text_ = ToWide(text);
    }
    void SetMaxLength(int length) override
    {
        maxLength_ = length;
        ApplyMaxLength();
    }

private:
    std::wstring ShownText() const override { return text_; }
    void Created() override
    {
        text_.clear();
        ApplyMaxLength();
    }
    void TabbedInto() override { SendMessageW(hwnd_, EM_SETSEL, 0, -1); }
    void ApplyMaxLength()
    {
        if (hwnd_)
            SendMessageW(hwnd_, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    }
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case WM_GETDLGCODE: {
            // Enter and Escape are typed into the field (and dropped by its
            // filter) rather than taken by the dialog manager.
            const auto* keyMessage = reinterpret_cast<const MSG*>(lParam);
            result = CallNative(message, wParam, lParam);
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
                result = CallNative(message, cp1251::Decode(static_cast<unsigned char>(outcome.character)),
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

    std::wstring text_;
    int maxLength_ = 0;
};

class Win32ButtonPeer : public ChildPeer<ButtonPeer, TButton> {
public:
    Win32ButtonPeer(TButton& owner, Win32FormPeer& form)
        : ChildPeer(owner, form, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0)
    {
    }

    void SetCaption(const AnsiString& caption) override
    {
        if (hwnd_)
            SetWindowTextW(hwnd_, ToWide(caption).c_str());
    }

private:
    std::wstring ShownText() const override { return ToWide(owner_.Caption()); }
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The focused button is the default one, and shows so.
            result = CallNative(message, wParam, lParam);
            SendMessageW(hwnd_, BM_SETSTYLE, message == WM_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
            return true;
        case WM_GETDLGCODE: {
            // Enter comes to the button rather than to the dialog manager,
            // which would press it on every repeat of a held key.
            const auto* keyMessage = reinterpret_cast<const MSG*>(lParam);
            result = CallNative(message, wParam, lParam);
            if (keyMessage && keyMessage->message == WM_KEYDOWN && keyMessage->wParam == VK_RETURN)
                result |= DLGC_WANTMESSAGE;
            // The arrows move the focus as the form's Tab chain has it, not
            // the dialog manager's groups.
            result |= DLGC_WANTARROWS;
            return true;
        }
        case WM_KEYDOWN:
            if (wParam == VK_LEFT || wParam == VK_UP || wParam == VK_RIGHT || wParam == VK_DOWN) {
                if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
                    return false;
                if (TControl* next = owner_.Parent()->TabStopAfter(&owner_, wParam == VK_LEFT || wParam == VK_UP)) {
                    next->SetFocus();
                    PeerOf(*next).TabbedInto();
                }
                result = 0;
                return true;
            }
            if (wParam != VK_RETURN)
                return false;
            owner_.EnterKeyDown((GetKeyState(VK_SHIFT) < 0 ? ssShift : 0) | (GetKeyState(VK_CONTROL) < 0 ? ssCtrl : 0) |
                                    (GetKeyState(VK_MENU) < 0 ? ssAlt : 0),
                                (lParam & (LPARAM{1} << 30)) != 0); // the key was down already
            result = 0;
            return true;
        default:
            return false;
        }
    }
    void Notified(WORD code) override
    {
        if (code == BN_CLICKED)
            owner_.Click();
    }
};

// Controls stand on a form only.

} // namespace

std::unique_ptr<LabelPeer> CreateLabelPeer(TLabel& label, Win32FormPeer& form)
{
    return std::make_unique<Win32LabelPeer>(label, form);
}

std::unique_ptr<EditPeer> CreateEditPeer(TEdit& edit, Win32FormPeer& form)
{
    return std::make_unique<Win32EditPeer>(edit, form);
}

std::unique_ptr<ButtonPeer> CreateButtonPeer(TButton& button, Win32FormPeer& form)
{
    return std::make_unique<Win32ButtonPeer>(button, form);
}

} // namespace vcl::win32
