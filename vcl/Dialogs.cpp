// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message boxes, and the error report a failing handler ends
// in: the box's caption and text, how many are up, where the focus goes
// once they are dismissed.
#include "vcl/Dialogs.h"

#include "vcl/Boxes.h"
#include "vcl/Forms.h"
#include "rtl/SysUtils.h"

#include <utility>

namespace {
int openBoxes = 0;
TControl* focusAfterBox = nullptr;
} // namespace

void ShowMessage(const AnsiString& text) { vcl::ShowModalBox(text, vcl::MessageKind::Plain); }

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

bool vcl::CallEventHandler(const std::function<void()>& handler) noexcept
{
    try {
        handler();
        return true;
    } catch (...) {
        Application->HandleException(std::current_exception());
        return false;
    }
}

void vcl::ShowModalBox(const AnsiString& text, MessageKind kind)
{
    // Where the focus goes back to, unless the form moves it meanwhile.
    if (openBoxes == 0)
        focusAfterBox = Application->FocusedControl();
    // A key held as the box opens, or pressed on it, is not the button's.
    ForgetHeldKeys();
    ++openBoxes;
    BoxState state = BoxState::Closed;
    try {
        state = ShowMessageBox(Application->Title(), ShortenedForDisplay(text), kind);
    } catch (...) {
        MessageBoxClosed();
        throw;
    }
    if (state == BoxState::Closed)
        MessageBoxClosed();
}

bool vcl::MessageBoxOpen() { return openBoxes > 0; }
bool vcl::BoxTakesKey(bool autoRepeat) { return !autoRepeat; }

void vcl::MessageBoxClosed()
{
    if (openBoxes == 0 || --openBoxes > 0)
        return;
    // Where the window system gives the focus back by itself this is where
    // it went already.
    if (TControl* control = std::exchange(focusAfterBox, nullptr); control && control->CanFocus())
        control->SetFocus();
}

TControl* vcl::FocusAfterBox() { return openBoxes > 0 ? focusAfterBox : nullptr; }
void vcl::SetFocusAfterBox(TControl* control) { focusAfterBox = control; }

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
