// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Win32 back end's side of the layer: a native window (EDIT, BUTTON,
// STATIC, and a top-level window for the form) behind every control.
// Private to the back end, its tests and tools.

#include "vcl/Forms.h"
#include "vcl/Peers.h"
#include "rtl/Keys.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace vcl::win32 {

// The one crossing between the program's CP1251 texts and the W functions.
std::wstring ToWide(const AnsiString& text);
AnsiString FromWide(std::wstring_view text);
std::wstring WindowText(HWND window);

// What the window system paints with for a colour; system colours are the
// desktop's own.
COLORREF ColorRefOf(TColor color);
HBRUSH BrushOf(TColor color);
// What a text is drawn in: its own colour, but under Windows' high-contrast
// colours the system's window text whatever colour the program gave it, as
// the face behind it is the system's too.
COLORREF TextColorRefOf(TColor color);
// Whether the user has asked Windows for high contrast. Wine cannot be
// asked, so its tests answer instead.
extern bool (*HighContrastOn)();
// The font at a dpi: the character height in pixels, scaled.
HFONT CreateFontAt(const TFont& font, UINT dpi);
// A device context of the screen's kind to measure text on, with no
// window behind it; kept for the process.
HDC MeasuringContext();

// A function of a later Windows than the oldest the program runs on, or
// nothing where the running one lacks it.
template <typename Function>
Function User32Function(const char* name)
{
    const FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

// The pixels of the screen for designed ones (96 per inch), and back.
int Scaled(int designed, UINT dpi);
int Unscaled(int pixels, UINT dpi);
// The dpi of the monitor a window is on; the system's on Windows before 8.1.
UINT DpiOfWindow(HWND window);
// The frame around a client area of the window's style at a dpi.
RECT FrameFor(const RECT& client, DWORD style, DWORD exStyle, UINT dpi);

class Win32FormPeer;

// Subclasses a control so that its peer sees its messages first, and
// gives the control back its own procedure, forgetting its window.
void Subclass(HWND window, NativePeer& peer);
void Unsubclass(NativePeer& peer);
LRESULT CALLBACK ControlProc(HWND, UINT, WPARAM, LPARAM);

} // namespace vcl::win32

namespace vcl {

// What every peer of this back end is: a native window, made when its form
// is first shown.
class NativePeer {
public:
    virtual ~NativePeer() = default;
    HWND Handle() const { return hwnd_; }
    virtual UINT Dpi() const = 0;
    // Places the control and recreates its font for the form's dpi.
    virtual void Rescale() = 0;
    // Makes the native control of a peer noted so far (a form's control
    // before the form is first shown).
    virtual void Create() {}

    // What the form asks of its controls.
    // A notification the control sent its form (WM_COMMAND).
    virtual void Notified(WORD) {}
    // Sets up the device context the control draws its text with; the
    // brush it fills its background with.
    virtual HBRUSH Colors(HDC, HBRUSH formBrush) { return formBrush; }
    // Draws a control the program paints itself.
    virtual void Draw(const DRAWITEMSTRUCT&, HBRUSH) {}
    // Given the focus by the form's dialog keys other than Tab, as Tab
    // would: a field comes with its text selected.
    virtual void TabbedInto() {}

protected:
    HWND hwnd_ = nullptr;
    // The native control's own window procedure, which a control's
    // messages go on to.
    WNDPROC nativeProc_ = nullptr;
    LRESULT CallNative(UINT message, WPARAM wParam, LPARAM lParam) const;
    // A control's own messages; false leaves them to the native control.
    virtual bool HandleMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

    friend LRESULT CALLBACK win32::ControlProc(HWND, UINT, WPARAM, LPARAM);
    friend void win32::Subclass(HWND, NativePeer&);
    friend void win32::Unsubclass(NativePeer&);
};

} // namespace vcl

namespace vcl::win32 {

// A window procedure's own handling of a message: true if it answered.
// What it throws stops here, as if it had not answered: handlers report
// their own failures, and nothing may unwind into the window system.
template <typename Handler>
bool Handled(Handler handler) noexcept
{
    try {
        return handler();
    } catch (...) {
        return false;
    }
}

// The service that names the fields for screen readers: started on the
// first request for an accessible object, let go with the window system.
void StartAccessibleNames();
void StopAccessibleNames();
// The name a field is announced by, and its going.
void NameField(const NativePeer& field, const std::wstring& name);
void ForgetField(const NativePeer& field);
// What the form announces (TForm::Announce), as the control's description
// until the focus leaves it.
void AnnounceWith(const NativePeer& control, const std::wstring& text);
void AnnouncementHeard(HWND window);

class Win32FormPeer : public FormPeer, public NativePeer {
public:
    Win32FormPeer();
    ~Win32FormPeer() override;

    std::unique_ptr<LabelPeer> CreateLabel(TLabel& label) override;
    std::unique_ptr<EditPeer> CreateEdit(TEdit& edit) override;
    std::unique_ptr<ButtonPeer> CreateButton(TButton& button) override;

    void SetBounds(const TRect& bounds) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void SetFont(const TFont& font) override;
    bool Focused() const override;
    void SetFocus() override;
    void Announce(const AnsiString& text) override { AnnounceWith(*this, ToWide(text)); }

    void SetCaption(const AnsiString& caption) override;
    void SetPlaceAndClientSize(int left, int top, int clientWidth, int clientHeight) override;
    void SetColor(TColor color) override;
    void SetTabOrder(const std::vector<ControlPeer*>& chain) override;
    void Show() override;

    NativePeer& Native() override { return *this; }
    UINT Dpi() const override { return dpi_; }
    void Rescale() override;

    // For the controls: they are created on the form and leave it.
    int Adopt(NativePeer& child);
    void Forget(NativePeer& child);

    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);

private:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    HBRUSH Colors(HDC, HBRUSH) override { return BrushOf(color_); }
    NativePeer* Child(HWND window) const;
    void Place(const RECT* suggested);

    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    TRect designed_{0, 0, 0, 0}; // the frame's place, the client area's size
    TColor color_ = clBtnFace;
    std::vector<NativePeer*> children_;
    std::vector<NativePeer*> tabOrder_;
    bool shown_ = false; // its controls made
    int nextId_ = 100; // clear of IDOK and IDCANCEL, which the dialog manager sends
    HWND lastFocus_ = nullptr;
};

// The peers of the controls placed on a form (Win32Controls.cpp).
std::unique_ptr<LabelPeer> CreateLabelPeer(TLabel& label, Win32FormPeer& form);
std::unique_ptr<EditPeer> CreateEditPeer(TEdit& edit, Win32FormPeer& form);
std::unique_ptr<ButtonPeer> CreateButtonPeer(TButton& button, Win32FormPeer& form);

// The program's forms: the main form's window, if there is one yet, and
// whether a window is one of them.
HWND MainFormWindow();
bool IsFormWindow(HWND window);

inline NativePeer& PeerOf(const TControl& control) { return control.Peer().Native(); }
inline HWND HandleOf(const TControl& control) { return PeerOf(control).Handle(); }

// The hidden window that stands for the program, and the forms' class.
HWND ApplicationWindow();
const std::wstring& FormClass();
// The message loop ends once the form it runs is gone.
void FormDestroyed(HWND form);
// One message of the thread's queue as the program's loop handles it: the
// dialog manager first (Tab, Enter, Escape between the form's controls).
void ProcessMessage(MSG& message);

// A virtual key as every window system names it (keys::Named).
inline keys::Named NamedKey(WPARAM virtualKey)
{
    switch (virtualKey) {
    case VK_BACK: return keys::Named::Backspace;
    case VK_RETURN: return keys::Named::Enter;
    case VK_ESCAPE: return keys::Named::Escape;
    case VK_TAB: return keys::Named::Tab;
    default: return keys::Named::Other;
    }
}

} // namespace vcl::win32
