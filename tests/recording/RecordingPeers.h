// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A back end of the layer with no window system: every native control is
// a record of what a pupil would see on it, and the pupil's input is
// carried out on those records as a Windows program's native controls
// would (the platform the window was designed on). It is the reference
// the real back ends are judged against, and lets the layer's own rules
// run in a test in microseconds.

#include "vcl/Peers.h"

#include <optional>
#include <string>
#include <vector>

class TControl;

namespace vcl {

class NativePeer {
public:
    enum class Kind { Form, Label, Edit, Button };
    NativePeer(Kind kind, NativePeer* parent, TControl* owner) : kind(kind), parent(parent), owner(owner) {}

    Kind kind;
    NativePeer* parent; // the form's, for a control
    TControl* owner;    // the layer's edit or button the peer answers to; none for labels and forms
    ControlPeer* peer = nullptr;

    TRect bounds;
    bool visible = true; // as set; a control shows while it and its form are
    bool enabled = true;
    AnsiString text; // a caption, a title, an edit's text
    // An edit's selection: from the anchor to the caret, in characters.
    int anchor = 0, caret = 0;
    int maxLength = 0;
    // A form's Tab stops, first to last, and where its focus is.
    std::vector<NativePeer*> tabOrder;
    NativePeer* focus = nullptr;
    bool shown = false;
    // A label names this control to a screen reader.
    NativePeer* focusControl = nullptr;
    // A button shown pressed: Space went down on it and has not come up.
    bool down = false;

    bool Showing() const { return visible && (!parent || parent->Showing()); }
    bool Usable() const { return Showing() && enabled && (!parent || parent->enabled); }
    NativePeer& Form() { return parent ? *parent : *this; }
    const NativePeer& Form() const { return parent ? *parent : *this; }
};

namespace recording {

// An open message box, as the pupil sees it.
struct OpenBox {
    AnsiString title, text;
    MessageKind kind;
    bool okDown = false; // Space went down on its OK
};

// What a screen reader was told, in order: the control it was said with
// and the words.
struct Spoken {
    const NativePeer* control;
    AnsiString text;
};

// The window system's own state: one per process, as a real one.
struct WindowSystem {
    std::vector<OpenBox> boxes; // the last one on top
    AnsiString clipboard;
    std::vector<Spoken> spoken;
    // Said once its control takes the focus.
    std::vector<Spoken> pending;
    // Where the back end it is judged against differs from Windows by its
    // own convention (driver::Conventions).
    bool upDownIgnored = false;
    bool upDownToEnds = false;
    bool arrowCollapsesSelection = false;
};
WindowSystem& System();

// Input, as the window system hands it to its controls. Keys go to
// whatever has the keyboard: the top box if one is open, else the focused
// control of the form that is shown.
enum class Key { Tab, Enter, Escape, Space, Backspace, Delete, Home, End, Left, Right, Up, Down, Insert, A, C, H, V, X, Z };
enum Modifiers : unsigned { NoModifier = 0, Shift = 1, Ctrl = 2, Alt = 4 };
void KeyDown(NativePeer& form, Key key, unsigned modifiers, bool autoRepeat);
void KeyUp(NativePeer& form, Key key, unsigned modifiers);
// A character typed by a key of the keyboard's layout, UTF-8.
void TypeCharacter(NativePeer& form, std::string_view utf8);
// A left click at a point of the form's client area, on whatever is there:
// with a box open, nothing behind it takes it. The second press of a
// double click comes as one of its own.
void Click(NativePeer& form, int x, int y, bool secondOfDouble = false);
void ClickBoxOk();
// The focused field's paste: the clipboard's text, as the native field
// takes it (no key of the pupil's passes the program's filter for it).
void Paste(NativePeer& form);

} // namespace recording
} // namespace vcl
