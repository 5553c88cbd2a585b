// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a back end of the layer implements: a peer, the native control, for
// every control, and the application's window-system services. The rest of
// the layer talks to the window system only through these; what the layer
// offers the back ends in return (the boxes' bookkeeping, the key and focus
// rules they carry out) is on the application (TApplication) and on the
// controls themselves.
// Private to the layer and its tests; no toolkit type appears here either.

#include "vcl/Graphics.h"

#include <memory>
#include <vector>

class TForm;
class TLabel;
class TEdit;
class TButton;

namespace vcl {

// The back end's own side of every peer, with its typed native handle: the
// widget on Qt, the window on Win32, the element's number in the page. Each
// back end defines it (vcl/qt/QtPeers.h, vcl/win32/Win32Peers.h,
// vcl/web/WebPeers.h); one back end is built at a time.
class NativePeer;

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual NativePeer& Native() = 0;
    // In designed pixels; the back end scales them to the screen.
    virtual void SetBounds(const TRect& bounds) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetFont(const TFont& font) = 0;
    // Its place in the one column a back end may lay a form out in where
    // the screen is narrower than the form (TControl::SetNarrowPlace); a
    // back end that always shows the designed bounds, scaled, ignores it.
    virtual void SetNarrowPlace(int /*row*/, int /*column*/) {}
    // Has its form's focus: the keyboard's, or where the form is not
    // active, the focus the form will give it when it is.
    virtual bool Focused() const = 0;
    virtual void SetFocus() = 0;
    // Said by a screen reader once, after the control's name and role: when
    // the control next takes the focus, or at once if it has it.
    virtual void Announce(const AnsiString& text) = 0;
};

class LabelPeer : public ControlPeer {
public:
    // Both size the label to its caption, as TLabel describes; an empty
    // caption is measured as one space.
    virtual void SetCaption(const AnsiString& caption) = 0;
    virtual void SetWordWrap(bool wrap) = 0;
    virtual void SetFocusControl(ControlPeer& control) = 0;
};

class EditPeer : public ControlPeer {
public:
    virtual AnsiString Text() const = 0;
    virtual void SetText(const AnsiString& text) = 0;
    // The most characters the native control takes, typed or pasted.
    virtual void SetMaxLength(int length) = 0;
};

class ButtonPeer : public ControlPeer {
public:
    virtual void SetCaption(const AnsiString& caption) = 0;
};

class FormPeer : public ControlPeer {
public:
    // The peers of the controls placed on the form, made in its window.
    virtual std::unique_ptr<LabelPeer> CreateLabel(TLabel& label) = 0;
    virtual std::unique_ptr<EditPeer> CreateEdit(TEdit& edit) = 0;
    virtual std::unique_ptr<ButtonPeer> CreateButton(TButton& button) = 0;

    virtual void SetCaption(const AnsiString& caption) = 0;
    // The frame's top left on the screen, and the size of the client area
    // the frame goes around, all in designed pixels.
    virtual void SetPlaceAndClientSize(int left, int top, int clientWidth, int clientHeight) = 0;
    virtual void SetColor(TColor color) = 0;
    // The Tab stops, first to last.
    virtual void SetTabOrder(const std::vector<ControlPeer*>& chain) = 0;
    virtual void Show() = 0;
};

std::unique_ptr<FormPeer> CreateFormPeer();

// Exits with one line on standard error when no window can be shown.
void StartWindowSystem();
void SetApplicationTitle(const AnsiString& title);
// Shows the form and returns once it has been closed. In the browser the
// page's own event loop runs the form: this hands over to it and never
// returns; the form lives as long as the page.
int RunMessageLoop(TForm& mainForm);
void StopWindowSystem();

enum class MessageKind { Plain, Error };
enum class BoxState {
    Closed,   // dismissed by the time ShowMessageBox returned
    StillOpen // the back end calls Application->MessageBoxClosed once it is dismissed
};
// A modal box with the title and the text as they are, centred on the work
// area. Where the window system can, it returns once the box is dismissed;
// in the browser it returns at once and the page stays inert behind the box
// until it is dismissed, so a box must be the last thing its handler does
// (every box of the program's is).
BoxState ShowMessageBox(const AnsiString& title, const AnsiString& text, MessageKind kind);

} // namespace vcl
