// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Controls.h"

#include "vcl/Boxes.h"
#include "vcl/Peers.h"
#include "rtl/Keys.h"

#include <utility>

TControl::TControl(TWinControl* parent) : parent_(parent) { Changed(TChange::Inserted); }

TControl::~TControl() { Changed(TChange::Freed); }

void TControl::ControlChanged(TControl&, TChange) {}

void TControl::Changed(TChange change)
{
    // A form has no parent, so its own changes are reported to no one.
    if (parent_)
        parent_->ControlChanged(*this, change);
}

// Opening and closing are tied to the scope's lifetime, so the form's count of running handlers
// comes back down on an early return too.
TControl::TEventScope::TEventScope(TControl& control) : control_(control) { control_.Changed(TChange::EventStarted); }
TControl::TEventScope::~TEventScope() { control_.Changed(TChange::EventEnded); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    bounds_ = {left, top, width, height};
    Peer().SetBounds(bounds_);
}

void TControl::SetVisible(bool visible)
{
    // Asked before the peer hides, since a hidden native control may no longer report the focus. A
    // control already hidden sends no second notice.
    const bool hidingFocus = !visible && visible_ && Focused();
    visible_ = visible;
    Peer().SetVisible(visible);
    if (hidingFocus)
        Changed(TChange::FocusHidden);
}

void TControl::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Peer().SetEnabled(enabled);
}

void TControl::SetFont(const TFont& font)
{
    font_ = font;
    Peer().SetFont(font);
}

void TControl::SetTabOrder(int order)
{
    tabOrder_ = order;
    Changed(TChange::TabOrderChanged);
}

void TControl::SetNarrowPlace(int row, int column) { Peer().SetNarrowPlace(row, column); }

bool TControl::Focused() const { return parent_ ? parent_->ControlFocused(*this) : Peer().Focused(); }

void TControl::SetFocus()
{
    if (parent_)
        parent_->FocusControl(*this);
    else
        Peer().SetFocus();
}

bool TControl::CanFocus() const
{
    // The walk includes the form itself, so a control on a disabled form is refused too.
    for (const TControl* control = this; control; control = control->parent_) {
        if (!control->visible_ || !control->enabled_)
            return false;
    }
    return true;
}

TWinControl::TWinControl(std::unique_ptr<vcl::FormPeer> peer) : TControl(nullptr), peer_(std::move(peer)) {}
TWinControl::~TWinControl() = default;
vcl::ControlPeer& TWinControl::Peer() const { return *peer_; }

bool TWinControl::ControlFocused(const TControl& control) const { return control.Peer().Focused(); }
void TWinControl::FocusControl(TControl& control) { control.Peer().SetFocus(); }

bool TWinControl::CallEventHandler(const std::function<void()>& handler) noexcept
{
    handler();
    return true;
}

TLabel::TLabel(TWinControl* parent) : TControl(parent), peer_(parent->WindowPeer().CreateLabel(*this)) {}
TLabel::~TLabel() = default;
vcl::ControlPeer& TLabel::Peer() const { return *peer_; }

void TLabel::SetCaption(const AnsiString& caption)
{
    caption_ = caption;
    peer_->SetCaption(caption);
}

void TLabel::SetWordWrap(bool wrap)
{
    wordWrap_ = wrap;
    peer_->SetWordWrap(wrap);
}

void TLabel::SetFocusControl(TControl* control) { peer_->SetFocusControl(control->Peer()); }

TEdit::TEdit(TWinControl* parent) : TControl(parent), peer_(parent->WindowPeer().CreateEdit(*this))
{
    peer_->SetMaxLength(MaxLength);
}
TEdit::~TEdit() = default;
vcl::ControlPeer& TEdit::Peer() const { return *peer_; }

AnsiString TEdit::Text() const { return peer_->Text(); }
void TEdit::SetText(const AnsiString& text) { peer_->SetText(text); }

KeyOutcome TEdit::KeyPress(char typed)
{
    char key = typed;
    if (OnKeyPress) {
        const TEventScope scope(*this);
        if (!Parent()->CallEventHandler([&] { OnKeyPress(this, key); }))
            return {KeyAction::Drop, 0};
    }
    if (key == 0)
        return {KeyAction::Drop, 0};
    // Erased here rather than by the native control: not every one erases
    // for Ctrl+H, which types the same character.
    if (key == keys::Backspace)
        return {KeyAction::EraseBack, key};
    // A control character keeps its usual effect only as it was typed.
    if (keys::IsControl(key))
        return {key == typed ? KeyAction::Native : KeyAction::Drop, key};
    return {KeyAction::Insert, key};
}

AnsiString TEdit::InsertedText(const AnsiString& arrived)
{
    std::string kept;
    for (const char character : arrived.Bytes()) {
        const KeyOutcome outcome = KeyPress(character);
        if (outcome.action == KeyAction::Insert)
            kept += outcome.character;
    }
    return AnsiString::FromBytes(kept);
}

TControl::TFocusClaim TEdit::FocusClaim() const { return Text().IsEmpty() ? TFocusClaim::Typing : TFocusClaim::Any; }

TButton::TButton(TWinControl* parent) : TControl(parent), peer_(parent->WindowPeer().CreateButton(*this)) {}

TButton::~TButton()
{
    if (Parent()->enterWentDownOn_ == this)
        Parent()->enterWentDownOn_ = nullptr;
}

vcl::ControlPeer& TButton::Peer() const { return *peer_; }

void TButton::SetCaption(const AnsiString& caption)
{
    caption_ = caption;
    peer_->SetCaption(caption);
}

void TButton::Click()
{
    // Another program, or a screen reader's press, can reach a button the
    // pupil cannot: hidden, disabled or behind a box.
    if (!CanFocus() || Parent()->BehindBox())
        return;
    const TEventScope scope(*this);
    if (OnClick)
        Parent()->CallEventHandler([&] { OnClick(this); });
}

void TButton::EnterKeyDown(TShiftState shift, bool autoRepeat)
{
    const TButton*& wentDownOn = Parent()->enterWentDownOn_;
    if (vcl::HeldFromBox(keys::Named::Enter))
        autoRepeat = true;
    if (!autoRepeat)
        wentDownOn = this;
    else if (wentDownOn != this)
        return;
    if (shift == 0)
        Click();
}
