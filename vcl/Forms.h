// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/Controls.h"
#include "vcl/Program.h"
#include "rtl/Keys.h"

#include <array>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vcl {
enum class MessageKind; // vcl/Peers.h
}

// A top-level window: a fixed dialog frame with only a close box. It owns
// the controls created on it.
class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& caption);
    // Where the window's frame goes on the screen (its top left), and the
    // size of the client area the frame goes around.
    void SetPlaceAndClientSize(int left, int top, int clientWidth, int clientHeight);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    void Show();

    // The control with the form's focus, if any.
    TControl* ActiveControl() const;
    // The Tab chain: the stop after the control (before it, backward) that
    // can take the focus, round the form; from none, the first (the last).
    TControl* TabStopAfter(const TControl* from, bool backward) const override;

    // What an event changed that a screen reader would not say by itself (a
    // label's new text, say). Once the event is handled and the focus has
    // settled, all that was announced during it is said, in that order,
    // with the control that then has the focus; outside an event, at once.
    void Announce(const AnsiString& text);

    // In the order they were created.
    const std::vector<TControl*>& Controls() const { return controls_; }

protected:
    void ControlChanged(TControl& control, TChange change) override;
    bool ControlFocused(const TControl& control) const override;
    void FocusControl(TControl& control) override;
    bool BehindBox() const override;
    bool CallEventHandler(const std::function<void()>& handler) noexcept override;

private:
    void TabOrderChanged();
    // The focus never stays on a control that was hidden: once the event
    // that hid it is handled, it goes where typing is wanted next (the first
    // empty field in Tab order), else to the first button, else to the
    // first control that takes it.
    void SettleFocus();
    TControl* NextFocus() const;

    std::vector<AnsiString> announced_;

    std::vector<TControl*> controls_;
    AnsiString caption_;
    TColor color_ = clBtnFace;
    int dispatching_ = 0;
    bool focusLost_ = false;
};

// The program as a whole: its forms, its message boxes and error report, and
// what it tells the window system about itself.
class TApplication : public TProgramDescription {
public:
    ~TApplication();

    // Starts the window system; a second call does nothing. Without a
    // display to open the program ends here, with one line on standard
    // error and exit code 1.
    void Initialize();

    // Captions the message boxes and the program's taskbar button.
    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& title);

    // Creates a form; the first one created is the main form, whose closing
    // ends Run.
    template <typename Form>
    void CreateForm(Form*& reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        forms_.push_back(std::move(form));
    }
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main form and runs the message loop until it is closed.
    int Run();

    // The standard error report: a modal stop box with the exception's
    // message; the program goes on.
    void HandleException(std::exception_ptr error);
    void ShowException(const AnsiString& message);

    // The control with the focus, on whichever form has it.
    TControl* FocusedControl() const;

    // Frees every form and stops the window system; Run ends with it. A
    // program that never runs the loop calls it before it returns from main.
    void Terminate();

    // The program's message boxes (ShowMessage's, the error report's),
    // captioned with the title, a very long text shortened. While one is up
    // no button clicks and the form does not close, and the focus the form
    // is given is only noted: it goes there once the last box is
    // dismissed, else back where it was before the first.
    void ShowModalBox(const AnsiString& text, vcl::MessageKind kind);
    bool MessageBoxOpen() const { return openBoxes_ > 0; }
    // For a back end whose box outlived vcl::ShowMessageBox: it has been
    // dismissed.
    void MessageBoxClosed();

    // The keys the boxes have (vcl/Boxes.h): one that went down on a box,
    // or whose press opened one, until it comes up.
    bool KeyDownOnBox(keys::Named key, bool autoRepeat, bool alt);
    void KeyUp(keys::Named key);
    bool HeldFromBox(keys::Named key) const;
    // The key whose going down on a form the layer handles now; gives the
    // one before.
    keys::Named SetKeyGoingDown(keys::Named key) { return std::exchange(keyGoingDown_, key); }

private:
    friend class TForm;
    // What a form asks for its controls (TWinControl).
    bool ControlFocused(const TControl& control) const;
    void FocusControl(TControl& control);
    void ControlFreed(const TControl& control);
    bool CallEventHandler(const std::function<void()>& handler) noexcept;

    bool initialized_ = false;
    AnsiString title_;
    // The forms it made, and every form there is, made by it or not.
    std::vector<std::unique_ptr<TForm>> forms_;
    std::vector<TForm*> allForms_;
    void OpenBox(const AnsiString& text, vcl::MessageKind kind);
    void SetHeldFromBox(keys::Named key, bool held);

    int openBoxes_ = 0;
    TControl* focusAfterBox_ = nullptr;
    // Boxes asked for while one that outlived vcl::ShowMessageBox is up:
    // each is shown once the one before it is dismissed.
    bool boxStillOpen_ = false;
    std::deque<std::pair<AnsiString, vcl::MessageKind>> waitingBoxes_;
    // By keys::Named; a key the window systems name no common way (Other)
    // is not followed.
    std::array<bool, static_cast<std::size_t>(keys::Named::Tab) + 1> keysOfBoxes_{};
    keys::Named keyGoingDown_ = keys::Named::Other;
};

extern TApplication* Application;

