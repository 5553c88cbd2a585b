// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Forms.h"

#include "vcl/Peers.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <utility>

namespace {
TApplication theApplication;
} // namespace

TApplication* Application = &theApplication;

TForm::TForm() : TControl(nullptr), peer_(vcl::CreateFormPeer()) {}

TForm::~TForm()
{
    // Last created, first freed, while the native window is still there.
    for (auto control = controls_.rbegin(); control != controls_.rend(); ++control)
        delete *control;
}

vcl::ControlPeer& TForm::Peer() const { return *peer_; }

void TForm::SetCaption(const AnsiString& caption)
{
    caption_ = caption;
    peer_->SetCaption(caption);
}

void TForm::SetClientBounds(int left, int top, int clientWidth, int clientHeight)
{
    peer_->SetClientBounds({left, top, clientWidth, clientHeight});
}

void TForm::SetColor(TColor color)
{
    color_ = color;
    peer_->SetColor(color);
}

void TForm::Show() { peer_->Show(); }


namespace {

std::vector<TControl*> tabStops(const std::vector<TControl*>& controls)
{
    std::vector<TControl*> stops;
    std::copy_if(controls.begin(), controls.end(), std::back_inserter(stops),
                 [](TControl* control) { return control->TabOrder() >= 0; });
    std::stable_sort(stops.begin(), stops.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return stops;
}

} // namespace

void TForm::TabOrderChanged()
{
    std::vector<vcl::ControlPeer*> chain;
    for (TControl* control : tabStops(controls_))
        chain.push_back(&control->Peer());
    peer_->SetTabOrder(chain);
}

void TForm::ControlChanged(TControl& control, TChange change)
{
    switch (change) {
    case TChange::Inserted:
        controls_.push_back(&control);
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
        TControl* spoken = next;
        for (auto control = controls_.begin(); !spoken && control != controls_.end(); ++control)
            spoken = (*control)->Focused() ? *control : nullptr;
        (spoken ? spoken->Peer() : *peer_).Announce(said);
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
    TControl* next = first([](TControl* control) {
        const auto* edit = dynamic_cast<TEdit*>(control);
        return edit && edit->Text().IsEmpty();
    });
    if (!next)
        next = first([](TControl* control) { return dynamic_cast<TButton*>(control) != nullptr; });
    if (!next)
        next = first([](TControl*) { return true; });
    return next;
}

void TApplication::Initialize()
{
    if (initialized_)
        return;
    vcl::StartWindowSystem();
    initialized_ = true;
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
    if (TForm* main = MainForm())
        code = vcl::RunMessageLoop(*main);
    Terminate();
    return code;
}

void TApplication::Terminate()
{
    forms_.clear();
    if (initialized_)
        vcl::StopWindowSystem();
    initialized_ = false;
}

TApplication::~TApplication()
{
    // Too late to take the window system down cleanly once the program's
    // statics are going: the process's end frees it all.
    for (auto& form : forms_)
        (void)form.release();
}

void TApplication::HandleException(std::exception_ptr error)
{
    try {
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
    vcl::ShowModalBox(text, vcl::MessageKind::Error);
}

namespace {
int openBoxes = 0;
bool boxStaysOpen = false;
} // namespace

void vcl::MessageBoxStaysOpen() { boxStaysOpen = true; }

void vcl::MessageBoxClosed()
{
    if (openBoxes > 0)
        --openBoxes;
}

bool vcl::MessageBoxOpen() { return openBoxes > 0; }

void vcl::ShowModalBox(const AnsiString& text, MessageKind kind)
{
    ++openBoxes;
    boxStaysOpen = false;
    try {
        ShowMessageBox(Application->Title(), ShortenedForDisplay(text), kind);
    } catch (...) {
        boxStaysOpen = false;
        MessageBoxClosed();
        throw;
    }
    if (!std::exchange(boxStaysOpen, false))
        MessageBoxClosed();
}

bool CallEventHandler(const std::function<void()>& handler) noexcept
{
    try {
        handler();
        return true;
    } catch (...) {
        Application->HandleException(std::current_exception());
        return false;
    }
}

AnsiString ShortenedForDisplay(const AnsiString& text)
{
    // A message quoting a huge pasted text would take the window system
    // seconds to lay out and could never be read; its start and its end say
    // enough.
    constexpr std::size_t keep = 150;
    if (text.Length() <= 2 * keep + 1)
        return text;
    const std::string& bytes = text.Bytes();
    return AnsiString::FromBytes(bytes.substr(0, keep)) + u8"…" +
           AnsiString::FromBytes(bytes.substr(bytes.size() - keep));
}
