#pragma once

#include "vcl/Controls.h"

#include <QWidget>
#include <exception>
#include <memory>
#include <span>
#include <vector>

class QApplication;

// A top-level window: a fixed dialog frame with only a close box, at the
// position and client size it was designed with.
class TForm : public TControl<QWidget> {
public:
    TForm();

    void SetCaption(const AnsiString& caption);
    void SetClientBounds(int left, int top, int clientWidth, int clientHeight);
    void SetColor(TColor color);

    // Chains the form's controls for Tab in the order of their TabOrder.
    void ApplyTabOrder();
};

class TApplication {
public:
    ~TApplication();

    // Starts the window system. Without a display to open the program ends
    // here, with one line on standard error and exit code 1.
    void Initialize();

    AnsiString Title() const { return title_; }
    void SetTitle(const AnsiString& title);

    // Creates a form; the first one created is the main form, whose closing
    // ends Run.
    template <typename Form>
    void CreateForm(Form*& reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        AddForm(std::move(form));
    }
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main form and runs the message loop until it is closed.
    int Run();

    // The standard error report: a modal stop box with the exception's
    // message; the program goes on.
    void HandleException(std::exception_ptr error);
    void ShowException(const AnsiString& message);

    // Closes every form and the window system; Run ends with it. A program
    // that never runs the loop calls it before it returns from main.
    void Terminate();

private:
    void AddForm(std::unique_ptr<TForm> form);

    std::unique_ptr<QApplication> qt_;
    AnsiString title_;
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;

// The program's icon, MAINICON, registered by the program before start-up
// and shown by every window of the application.
bool RegisterMainIcon(std::span<const TIconPicture> pictures);

// The text a message box shows for a message: very long ones lose their
// middle.
AnsiString ShortenedForDisplay(const AnsiString& text);

// Runs an event handler; what it throws goes to the error report, never
// into the window system's event loop.
template <typename Handler>
void CallEventHandler(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}
