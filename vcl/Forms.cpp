// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Forms.h"

#include "vcl/Boxes.h"
#include "vcl/Peers.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {
// Runs the application's life, from starting the window system to freeing the forms and stopping
// it. A form collects its controls as they announce themselves, hands their Tab chain to its peer
// and settles the focus once no handler is running. Exceptions from handlers end in an error box,
// and the message boxes share one count, which keeps buttons from clicking while a box is up.
TApplication theApplication;
} // namespace

TApplication* Application = &theApplication;

TForm::TForm() : TWinControl(vcl::CreateFormPeer()) { Application->allForms_.push_back(this); }

TForm::~TForm()
{
    std::erase(Application->allForms_, this);
    // Last created, first freed, while the native window is still there.
    for (auto control = controls_.rbegin(); control != controls_.rend(); ++control)
        delete *control;
}

void TForm::SetCaption(const AnsiString& caption)
{
    caption_ = caption;
    WindowPeer().SetCaption(caption);
}

void TForm::SetPlaceAndClientSize(int left, int top, int clientWidth, int clientHeight)
{
    WindowPeer().SetPlaceAndClientSize(left, top, clientWidth, clientHeight);
}

void TForm::SetColor(TColor color)
{
    color_ = color;
    WindowPeer().SetColor(color);
}

// A window that opens takes the focus on its first Tab stop that can, as
// a dialog does; where the window system has given it already, it stays.
void TForm::Show()
{
    WindowPeer().Show();
    if (ActiveControl())
        return;
    if (TControl* first = TabStopAfter(nullptr, false))
        first->SetFocus();
}

TControl* TForm::ActiveControl() const
{
    const auto found = std::find_if(controls_.begin(), controls_.end(), [](TControl* c) { return c->Focused(); });
    return found == controls_.end() ? nullptr : *found;
}

namespace {

// In Tab order; stops with the same order in the order they were created.
std::vector<TControl*> tabStops(const std::vector<TControl*>& controls)
{
    std::vector<TControl*> stops;
    for (TControl* control : controls) {
        if (control->TabOrder() < 0)
            continue;
        auto at = stops.end();
        while (at != stops.begin() && (*(at - 1))->TabOrder() > control->TabOrder())
            --at;
        stops.insert(at, control);
    }
    return stops;
}

} // namespace

TControl* TForm::TabStopAfter(const TControl* from, bool backward) const
{
    const std::vector<TControl*> stops = tabStops(controls_);
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    const auto found = std::find(stops.begin(), stops.end(), from);
    std::ptrdiff_t at = found == stops.end() ? (backward ? count : -1) : found - stops.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        at = (at + (backward ? count - 1 : 1)) % count;
        if (stops[at]->CanFocus())
            return stops[at];
    }
    return nullptr;
}

void TForm::TabOrderChanged()
{
    std::vector<vcl::ControlPeer*> chain;
    for (TControl* control : tabStops(controls_))
        chain.push_back(&control->Peer());
    WindowPeer().SetTabOrder(chain);
}

void TForm::ControlChanged(TControl& control, TChange change)
{
    switch (change) {
    case TChange::Inserted:
        controls_.push_back(&control);
        break;
    case TChange::Freed:
        Application->ControlFreed(control);
        break;
    case TChange::TabOrderChanged:
        TabOrderChanged();
        break;
    case TChange::FocusHidden:
        focusLost_ = true;
        if (dispatching_ == 0)
            SettleFocus();
        break;
    case TChange::EventStarted:
        ++dispatching_;
        break;
    case TChange::EventEnded:
        if (--dispatching_ == 0)
            SettleFocus();
        break;
    }
}

bool TForm::ControlFocused(const TControl& control) const { return Application->ControlFocused(control); }
void TForm::FocusControl(TControl& control) { Application->FocusControl(control); }
bool TForm::BehindBox() const { return Application->MessageBoxOpen(); }

bool TForm::CallEventHandler(const std::function<void()>& handler) noexcept
{
    return Application->CallEventHandler(handler);
}

void TForm::Announce(const AnsiString& text)
{
    announced_.push_back(text);
    if (dispatching_ == 0)
        SettleFocus();
}

void TForm::SettleFocus()
{
    TControl* next = focusLost_ ? NextFocus() : nullptr;
    focusLost_ = false;
    AnsiString said;
    for (const AnsiString& text : std::exchange(announced_, {}))
        said += said.IsEmpty() ? text : u8" " + text;
    // Told before the focus moves, so that a screen reader says it with the
    // control it comes to rather than after it, or not at all.
    if (!said.IsEmpty()) {
        TControl* spoken = next ? next : ActiveControl();
        (spoken ? spoken->Peer() : WindowPeer()).Announce(said);
    }
    if (next)
        next->SetFocus();
}

TControl* TForm::NextFocus() const
{
    const std::vector<TControl*> stops = tabStops(controls_);
    const auto first = [&](auto&& wanted) -> TControl* {
        const auto found = std::find_if(stops.begin(), stops.end(),
                                        [&](TControl* control) { return control->CanFocus() && wanted(control); });
        return found == stops.end() ? nullptr : *found;
    };
    for (const TFocusClaim claim : {TFocusClaim::Typing, TFocusClaim::Button, TFocusClaim::Any}) {
        if (TControl* next = first([claim](TControl* control) { return control->FocusClaim() == claim; }))
            return next;
    }
    return nullptr;
}

void TApplication::Initialize()
{
    if (initialized_)
        return;
    vcl::StartWindowSystem();
    initialized_ = true;
    // A title set before the start was only stored, so it is passed on now.
    if (!title_.IsEmpty())
        vcl::SetApplicationTitle(title_);
}

void TApplication::SetTitle(const AnsiString& title)
{
    title_ = title;
    if (initialized_)
        vcl::SetApplicationTitle(title);
}

int TApplication::Run()
{
    int code = 0;
    // Without a form there is no loop to run, and the result is 0.
    if (TForm* main = MainForm())
        code = vcl::RunMessageLoop(*main);
    Terminate();
    return code;
}

TControl* TApplication::FocusedControl() const
{
    for (const TForm* form : allForms_) {
        if (TControl* control = form->ActiveControl())
            return control;
    }
    return nullptr;
}

void TApplication::Terminate()
{
    // The forms go first, because their peers' native windows need the window system. Pointers
    // filled by CreateForm dangle from here on.
    forms_.clear();
    if (initialized_)
        vcl::StopWindowSystem();
    initialized_ = false;
}

void TApplication::HandleException(std::exception_ptr error)
{
    try {
        // Rethrowing is the way to get at the type of a stored exception.
        std::rethrow_exception(std::move(error));
    } catch (const Exception& exception) {
        ShowException(exception.Message());
    } catch (const std::exception& exception) {
        ShowException(AnsiString::FromUtf8(exception.what()));
    } catch (...) {
        ShowException(u8"Unknown error");
    }
}

void TApplication::ShowException(const AnsiString& message)
{
    AnsiString text = message;
    if (!text.IsEmpty() && static_cast<unsigned char>(text.Bytes().back()) > '.')
        text += u8".";
    ShowModalBox(text, vcl::MessageKind::Error);
}

bool TApplication::CallEventHandler(const std::function<void()>& handler) noexcept
{
    try {
        handler();
        return true;
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

void TApplication::ShowModalBox(const AnsiString& text, vcl::MessageKind kind)
{
    // Where the focus goes back to, unless the form moves it meanwhile.
    if (openBoxes_ == 0)
        focusAfterBox_ = FocusedControl();
    // A key held as the box opens, or pressed on it, is not the button's.
    for (TForm* form : allForms_)
        form->ForgetHeldKeys();
    SetHeldFromBox(keyGoingDown_, true);
    ++openBoxes_;
    if (boxStillOpen_)
        waitingBoxes_.emplace_back(ShortenedForDisplay(text), kind);
    else
        OpenBox(ShortenedForDisplay(text), kind);
}

bool TApplication::KeyDownOnBox(keys::Named key, bool autoRepeat, bool alt)
{
    const bool wasHeld = HeldFromBox(key);
    SetHeldFromBox(key, true);
    return !autoRepeat && !wasHeld && !alt;
}

void TApplication::KeyUp(keys::Named key)
{
    SetHeldFromBox(key, false);
    // Up before its handling has ended (a box's own loop runs inside it):
    // a box opened after is not its.
    if (key == keyGoingDown_)
        keyGoingDown_ = keys::Named::Other;
}

bool TApplication::HeldFromBox(keys::Named key) const
{
    return key != keys::Named::Other && keysOfBoxes_[static_cast<std::size_t>(key)];
}

void TApplication::SetHeldFromBox(keys::Named key, bool held)
{
    if (key != keys::Named::Other)
        keysOfBoxes_[static_cast<std::size_t>(key)] = held;
}

void TApplication::OpenBox(const AnsiString& text, vcl::MessageKind kind)
{
    vcl::BoxState state = vcl::BoxState::Closed;
    try {
        state = vcl::ShowMessageBox(title_, text, kind);
    } catch (...) {
        MessageBoxClosed();
        throw;
    }
    if (state == vcl::BoxState::Closed)
        MessageBoxClosed();
    else
        boxStillOpen_ = true;
}

void TApplication::MessageBoxClosed()
{
    boxStillOpen_ = false;
    if (openBoxes_ == 0 || --openBoxes_ > 0) {
        if (!waitingBoxes_.empty()) {
            const auto [text, kind] = std::move(waitingBoxes_.front());
            waitingBoxes_.pop_front();
            OpenBox(text, kind);
        }
        return;
    }
    // Where the window system gives the focus back by itself this is where
    // it went already.
    if (TControl* control = std::exchange(focusAfterBox_, nullptr); control && control->CanFocus())
        control->SetFocus();
}

bool TApplication::ControlFocused(const TControl& control) const
{
    return MessageBoxOpen() ? focusAfterBox_ == &control : control.Peer().Focused();
}

void TApplication::FocusControl(TControl& control)
{
    if (MessageBoxOpen())
        focusAfterBox_ = &control;
    else
        control.Peer().SetFocus();
}

void TApplication::ControlFreed(const TControl& control)
{
    if (focusAfterBox_ == &control)
        focusAfterBox_ = nullptr;
}

AnsiString ShortenedForDisplay(const AnsiString& text)
{
    // A message quoting a huge pasted text would take the window system
    // seconds to lay out and could never be read; its start and its end say
    // enough.
    constexpr std::size_t keep = 150;
    // The shortened form takes 150 + 1 + 150 = 301 characters, so a text of 301 is left whole and
    // one of 302 is cut.
    if (text.Length() <= 2 * keep + 1)
        return text;
    const std::string& bytes = text.Bytes();
    return AnsiString::FromBytes(bytes.substr(0, keep)) + u8"…" +
           AnsiString::FromBytes(bytes.substr(bytes.size() - keep));
}

TApplication::~TApplication()
{
    // Too late to take the window system down cleanly once the program's
    // statics are going: the process's end frees it all.
    for (auto& form : forms_)
        (void)form.release();
}
