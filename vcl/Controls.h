// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The controls a form is built from. Each keeps its properties here and
// hands them to its peer: the native control of the window system the
// layer is built for (vcl/qt, vcl/win32 or vcl/web), which stays out of
// sight. The rules every back end shares are decided here: what a typed
// character or text that arrives whole does to a field, what Enter does to
// a button, where the focus goes.

#include "vcl/Graphics.h"

#include <functional>
#include <memory>

namespace vcl {
class ControlPeer;
class FormPeer;
class LabelPeer;
class EditPeer;
class ButtonPeer;
} // namespace vcl

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
// The typed character, in CP1251, before the field inserts it; setting it
// to 0 drops the key.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// The modifier keys held with a key.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4;

class TWinControl;
class TButton;

// What every control of a form has. A control belongs to the control it is
// placed on, its form, which frees it.
class TControl : public TObject {
public:
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    // The form the control is on; none for a form.
    TWinControl* Parent() const { return parent_; }

    void SetBounds(int left, int top, int width, int height);
    // In the form's designed pixels, as set; a label that sizes itself to
    // its caption may take another size on the screen.
    const TRect& BoundsRect() const { return bounds_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);

    // Controls with a TabOrder of 0 or more are Tab stops, in that order.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order);

    // Where the control stands when a back end lays its form out in one
    // column, for a screen narrower than the form: rows top to bottom,
    // and within a row the lead, main and trail columns (1, 2, 3: a number
    // before a field, the field, its unit after it); column 0 takes the
    // whole row. Where the form fits, its designed bounds stand.
    void SetNarrowPlace(int row, int column = 0);

    // While a message box is up these are the focus the form gets back
    // once it is dismissed.
    bool Focused() const;
    void SetFocus();
    // Shown, enabled and able to take the focus.
    bool CanFocus() const;
    // How much the control asks for the focus when it has to move: a field
    // waiting to be typed in most, then a button, then anything else.
    enum class TFocusClaim { Any, Button, Typing };
    virtual TFocusClaim FocusClaim() const { return TFocusClaim::Any; }

    // The native control: for the window system's own code and for tests.
    virtual vcl::ControlPeer& Peer() const = 0;

protected:
    explicit TControl(TWinControl* parent);

    // What the controls placed on this one tell it; a form keeps their Tab
    // chain and moves the focus.
    enum class TChange {
        Inserted,
        Freed,
        TabOrderChanged,
        FocusHidden,
        EventStarted, // one of the control's event handlers runs
        EventEnded,
    };
    virtual void ControlChanged(TControl& control, TChange change);

    // While an event handler of the control runs.
    class TEventScope {
    public:
        explicit TEventScope(TControl& control);
        ~TEventScope();
        TEventScope(const TEventScope&) = delete;
        TEventScope& operator=(const TEventScope&) = delete;

    private:
        TControl& control_;
    };

private:
    void Changed(TChange change);

    TWinControl* parent_;
    TRect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    int tabOrder_ = -1;
    TFont font_;
};

// A control the others are placed on and made in, with a window of its
// own: a form (TForm).
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    vcl::ControlPeer& Peer() const override;
    // The window its controls' native controls are made in.
    vcl::FormPeer& WindowPeer() const { return *peer_; }
    // A box opened: a key held down now went down on no button
    // (TButton::EnterKeyDown).
    void ForgetHeldKeys() { enterWentDownOn_ = nullptr; }
    // The Tab chain: the stop after the control (before it, backward) that
    // can take the focus; a window on its own has none.
    virtual TControl* TabStopAfter(const TControl*, bool) const { return nullptr; }

protected:
    explicit TWinControl(std::unique_ptr<vcl::FormPeer> peer);

    // What the controls placed on it ask, for rules that are the whole
    // application's: a form answers with its application's say (TForm); a
    // window on its own answers for itself.
    // The focus a control has or is given; on a form, while a message box
    // is up, the one noted for when the last box is dismissed.
    virtual bool ControlFocused(const TControl& control) const;
    virtual void FocusControl(TControl& control);
    // No button clicks behind a message box; a window on its own has none.
    virtual bool BehindBox() const { return false; }
    // Runs one of a control's event handlers; on a form what it throws goes
    // to the error report, never into the window system's event loop. False
    // when the handler failed. A window on its own has no report: what its
    // handler throws ends the program, saying what.
    virtual bool CallEventHandler(const std::function<void()>& handler) noexcept;

private:
    friend class TControl;
    friend class TEdit;
    friend class TButton;

    std::unique_ptr<vcl::FormPeer> peer_;
    // The button of this window the Enter key held down went down on.
    const TButton* enterWentDownOn_ = nullptr;
};

class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);
    ~TLabel() override;

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& caption);
    // A word-wrapping label keeps its width and grows downwards; any other
    // grows to the right, to fit its caption on one line.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    // The control this label names: screen readers announce the label's
    // caption with it.
    void SetFocusControl(TControl* control);

    vcl::ControlPeer& Peer() const override;

private:
    std::unique_ptr<vcl::LabelPeer> peer_;
    AnsiString caption_;
    bool wordWrap_ = false;
};

// What a typed character does to an edit box, once OnKeyPress has seen it.
enum class KeyAction {
    Drop,      // nothing
    EraseBack, // the selection, or the character before the caret, goes
    Native,    // the native control does what it does with the key
    Insert,    // the character is inserted
};
struct KeyOutcome {
    KeyAction action;
    char character; // CP1251; the one to insert
};

class TEdit : public TControl {
public:
    explicit TEdit(TWinControl* parent);
    ~TEdit() override;

    // The most characters a field holds, as the native controls' default:
    // a longer paste is cut there.
    static constexpr int MaxLength = 32767;

    AnsiString Text() const;
    void SetText(const AnsiString& text);

    TKeyPressEvent OnKeyPress;
    // Called by the peer for every character a key or an input method types
    // into the field (keys that type nothing never come here); the peer
    // carries out the answer.
    KeyOutcome KeyPress(char typed);
    // Text that arrives whole (an input method's commit, a touch keyboard's
    // word) passes OnKeyPress a character at a time and keeps only what
    // would be inserted: it types nothing else.
    AnsiString InsertedText(const AnsiString& arrived);

    TFocusClaim FocusClaim() const override;
    vcl::ControlPeer& Peer() const override;

private:
    std::unique_ptr<vcl::EditPeer> peer_;
};

class TButton : public TControl {
public:
    explicit TButton(TWinControl* parent);
    ~TButton() override;

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& caption);

    TNotifyEvent OnClick;
    // Runs OnClick, as a click, Space or Enter on the button does. A button
    // that is hidden or disabled, or behind a message box, does not click,
    // whoever asks it to.
    void Click();
    // Enter went down on the focused button, or repeats there as it is
    // held; the back end does nothing else with it. Without Shift, Ctrl or
    // Alt it clicks the button. A held key's repeats click only the button
    // it went down on: not one that took the focus meanwhile, as New does
    // once Check has been pressed. Nor does an Enter that opened a box or
    // went down on one, until it comes up (vcl::KeyDownOnBox).
    void EnterKeyDown(TShiftState shift, bool autoRepeat);

    TFocusClaim FocusClaim() const override { return TFocusClaim::Button; }
    vcl::ControlPeer& Peer() const override;

private:
    std::unique_ptr<vcl::ButtonPeer> peer_;
    AnsiString caption_;
};
