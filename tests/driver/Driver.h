// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the pupil does and sees, through the window system's own input and
// native controls. Each back end has its driver (tests/driver/qt,
// tests/driver/win32, tests/driver/web); the pupil's scenarios are written
// once against this.

#include "Unit_talvex.h"

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

// What an open message box showed, texts in UTF-8.
struct Box {
    enum class Icon { None, Error, Other };
    std::string title, text;
    Icon icon = Icon::None;
    std::vector<std::string> buttons; // their captions, without accelerator marks
};

enum class Key { Tab, Return, Escape, Space, Backspace, Delete, Home, End, Left, Insert, A, C, H, V, X, Z, Right, Up, Down };
enum Modifiers : unsigned { NoModifier = 0, Shift = 1, Ctrl = 2, Alt = 4 };

struct Font {
    std::string face; // as the window system resolved it
    int pixelSize = 0;
    bool italic = false, bold = false;
    TColor color = 0; // the ink its text is drawn with, as RGB; read where it shows text
};

// An edit box's selection, in characters; the caret stands at its end.
struct Selection {
    int start = 0, length = 0;
    friend bool operator==(const Selection&, const Selection&) = default;
};

// Where a native control's own way of doing a thing differs from a Windows
// program's, which the recording back end follows: the judge of random
// pupils holds the recording back end to this platform's way instead.
struct Conventions {
    // Up and Down in a single-line field: nothing (Windows: Left, Right),
    // or to its start and end (the browsers).
    bool upDownIgnored = false;
    bool upDownToEnds = false;
    // A double click selects a word by rules of its own (Windows': the run
    // between spaces); alike where a text is all digits.
    bool wordsOfItsOwn = false;
    // An arrow with a selection and no Shift: the caret goes to the end of
    // the selection it points to (Windows: on from the caret).
    bool arrowCollapsesSelection = false;
    // The controls stand elsewhere than designed (a phone's one column):
    // a press at a designed spot, or where a hidden control stood, means
    // nothing there.
    bool notAtDesignedPlaces = false;
    // Its driver cannot make a double click (Firefox's over WebDriver BiDi
    // sends a second press as a click of its own): sessions leave them out.
    bool noDoubleClicks = false;
};

// What the window's frame offers.
struct Frame {
    bool resizable = true, minimizeBox = true, maximizeBox = true, closeBox = true;
};

// What a window system the tests run under may leave out. A test that
// needs it asks the driver and, where it is missing, stops and says so.
enum class Facility {
    // A clipboard to copy to and paste from: a headless compositor has no
    // seat to own one.
    Clipboard,
    // The window's controls told as the keyboard's focus comes and goes,
    // which a window that its compositor does not keep active is not.
    FocusEvents,
    // A request to maximise the window that leaves the program running:
    // Qt 6.4 on Wayland commits the fixed size to a maximised state, which
    // the compositor may answer by ending the program.
    Maximising,
};

[[noreturn]] inline void cannotRoute()
{
    throw std::logic_error("this driver does not route input for random pupils");
}

class Driver {
public:
    virtual ~Driver() = default;

    // Before Application->Initialize.
    virtual void prepare() {}
    // Shows the form and waits until it is active.
    virtual void show(TForm& form) = 0;

    // Real input, as the pupil gives it.
    virtual void click(TControl& control) = 0;
    // Each character as the keys that type it; the control is focused first.
    virtual void type(TControl& control, std::string_view utf8) = 0;
    virtual void press(TControl& control, Key key, unsigned modifiers = NoModifier) = 0;
    // Holds a key down on the control, the control focused first: the key
    // goes down there, repeats `repeats` times as a keyboard repeats a held
    // key, each repeat going wherever the focus is by then, and comes up.
    virtual void hold(TControl& control, Key key, int repeats) = 0;
    // Puts the text on the clipboard and pastes it with Shift+Insert.
    virtual void paste(TControl& control, std::string_view utf8) = 0;
    // Selects `length` characters of an edit box from `start`, the caret
    // left at the end of the selection, as a drag of the mouse would.
    virtual void select(TControl& control, int start, int length) = 0;
    virtual void setClipboardText(std::string_view utf8) = 0;
    // Presses a button the way another program or a screen reader can,
    // shown or not: no input, straight to the native control.
    virtual void pressFromOutside(TControl& button) = 0;

    // What the native controls show.
    virtual std::string text(const TControl& control) = 0;
    // Of an edit box: what is selected, and where the caret stands, in
    // characters from the start.
    virtual std::string selectedText(const TControl& control) = 0;
    virtual int caretPosition(const TControl& control) = 0;
    virtual std::string clipboardText() = 0;
    virtual bool visible(const TControl& control) = 0;
    virtual bool enabled(const TControl& control) = 0;
    virtual TControl* focused(const TForm& form) = 0;
    // In designed pixels, relative to the form's client area; for the form,
    // its client area on the screen.
    virtual TRect bounds(const TControl& control) = 0;
    virtual Font font(const TControl& control) = 0;
    // The face a designed one is drawn with on this window system.
    virtual std::string faceFor(const std::string& designed) = 0;
    // What this window system shows for a designed colour, as RGB: the
    // system colours as it has them.
    virtual TColor shownColor(TColor designed) = 0;
    virtual std::string windowTitle(const TForm& form) = 0;
    virtual Frame frame(const TForm& form) = 0;
    // A desktop's windows close by a box on their frame; a page closes with
    // its tab and draws no close box of its own.
    virtual bool windowsHaveCloseBox() const { return true; }
    // How far a label's width may stand from its designed one: within a
    // pixel or two with metric-compatible faces, more where the engine
    // rounds every glyph's advance to a whole pixel.
    virtual int labelWidthSlack(int /*designedWidth*/) { return 2; }
    // Saves the form's window as this window system draws it, to a PNG
    // file. False when it cannot.
    virtual bool grab(const TForm& form, const std::string& path) = 0;

    // Random pupils: input as the window system routes it, to whatever has
    // the keyboard (the open box's button while one is up) or lies under
    // the pointer, in designed pixels of the form's client area.
    virtual void keyDown(TForm&, Key, unsigned /*modifiers*/, bool /*autoRepeat*/) { cannotRoute(); }
    virtual void keyUp(TForm&, Key, unsigned /*modifiers*/) { cannotRoute(); }
    // One character as the key of the keyboard's layout that types it.
    virtual void typeCharacter(TForm&, std::string_view /*utf8*/) { cannotRoute(); }
    virtual void clickAt(TForm&, int /*x*/, int /*y*/, bool /*twice*/) { cannotRoute(); }
    virtual void clickBoxOk() { cannotRoute(); }
    // The box that is up, read and left open.
    virtual std::optional<Box> openBox() { cannotRoute(); }
    // Where a control stands as drawn, for a click on it: its bounds where
    // the layout is the designed one.
    virtual TRect place(const TControl& control) { return bounds(control); }
    // Where the box that is up stands over the form, in designed pixels of
    // its client area; none where no box is up or it is nowhere over it.
    virtual std::optional<TRect> boxBounds(TForm&) { return std::nullopt; }
    virtual Selection selection(const TControl&) { cannotRoute(); }
    // Runs one step of input. Where the window system's box runs a loop of
    // its own inside the step, `insideBox` runs in that loop once the box
    // is up, and the step ends when the box has closed; where the box
    // returns at once, the step ends with it open.
    virtual void step(const std::function<void()>& input, const std::function<void()>& /*insideBox*/) { input(); }
    virtual Conventions conventions() const { return {}; }
    // Once the window system has started, for sessions of random pupils.
    virtual void shortenDoubleClicks() {}
    // A program that runs no tests of gtest's tells a page's runner it ended.
    virtual void finish(bool /*passed*/) {}
    // The recording back end takes another platform's conventions to be
    // judged against it; a real one cannot.
    virtual bool follow(const Conventions&) { return false; }

    virtual bool offers(Facility) const { return true; }

    // A back end that only records measures and draws no text: it has no
    // fonts, inks or sizes of its own to read.
    virtual bool drawsText() const { return true; }

    // Whether this driver routes input as the window system does, for
    // random pupils; the others throw from those calls.
    virtual bool routesInput() const { return false; }

    // Runs an action that may open a modal box: polls for the box until the
    // deadline, reads it and presses its OK. Nothing when no box opened.
    virtual std::optional<Box> expectBox(const std::function<void()>& action,
                                         std::chrono::milliseconds deadline = std::chrono::seconds(5)) = 0;
    // The same, and runs `whileOpen` while the box is up, before its OK.
    // Every box seen, the first one's first: one that opens meanwhile is
    // read and closed too.
    virtual std::vector<Box> expectBoxes(const std::function<void()>& action, const std::function<void()>& whileOpen,
                                         std::chrono::milliseconds deadline = std::chrono::seconds(5))
    {
        // A box that does not block the action is up when it returns, and
        // the boxes asked for meanwhile come after it, one by one.
        std::vector<Box> seen;
        std::optional<Box> box = expectBox([&] {
            action();
            whileOpen();
        }, deadline);
        for (; box; box = expectBox([] {}, std::chrono::milliseconds(0)))
            seen.push_back(*box);
        return seen;
    }
};

// The driver of the back end the tests are built with.
Driver& theDriver();

// The classic light desktop's system colours, as the window was designed
// with them: what a back end drawing its own colours must show on any
// theme.
inline TColor classicColor(TColor designed)
{
    switch (designed) {
    case clWindowText: return 0x000000;
    case clBtnFace: return 0xF0F0F0;
    default: return designed & 0xFFFFFF;
    }
}

} // namespace driver
