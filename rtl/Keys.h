// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The characters keys type into a text field, in CP1251, as a Windows
// program's fields get them.
namespace keys {

constexpr char Backspace = 8; // Ctrl+H types it too
constexpr char Enter = 13;
constexpr char Escape = 27;
constexpr char CtrlBackspace = 127;

// Ctrl+A to Ctrl+Z type 1 to 26.
constexpr char Ctrl(char letter) { return static_cast<char>(letter - 'A' + 1); }

// A control character types no text of its own.
constexpr bool IsControl(char key)
{
    const auto code = static_cast<unsigned char>(key);
    return code < 0x20 || code == 0x7F;
}

// A key pressed, in the terms every window system has. The page's script
// sends Named by number.
enum class Named { Other = 0, Backspace = 1, Enter = 2, Escape = 3, Tab = 4 };
struct Stroke {
    Named named = Named::Other;
    char letter = 0; // 'A' to 'Z' for a letter key, whatever the layout types with it
    bool control = false;
    bool alt = false;
    bool meta = false;     // a Mac's Command
    char32_t text = 0;     // the one character the key brings, where the window system says
};

// What a key stroke types into a field: a control character for Enter,
// Escape, Backspace and Ctrl+letter, the key's own text, or nothing (a
// shortcut such as Ctrl+Left or Command+V keeps its usual effect).
struct Typed {
    enum Kind { Nothing, Text, Character } kind;
    char character; // of a Character
};

constexpr Typed TypedBy(const Stroke& stroke)
{
    switch (stroke.named) {
    case Named::Backspace:
        return {Typed::Character, stroke.control ? CtrlBackspace : Backspace};
    case Named::Enter:
        return {Typed::Character, Enter};
    case Named::Escape:
        return {Typed::Character, Escape};
    case Named::Tab:
        return {Typed::Nothing, 0}; // it moves the focus
    case Named::Other:
        break;
    }
    if (stroke.control && !stroke.alt)
        return stroke.letter ? Typed{Typed::Character, Ctrl(stroke.letter)} : Typed{Typed::Nothing, 0};
    if (stroke.meta)
        return {Typed::Nothing, 0};
    // Whatever else brings text (Alt+key, AltGr as Ctrl+Alt) types it, and
    // the text is filtered like any other.
    return {Typed::Text, 0};
}

// The keys that press a message box's one button, OK, as they go down, as
// the desktops' boxes have it. Space is OK's own: it presses it as it comes
// up, as on any button.
constexpr bool PressesBoxButton(const Stroke& stroke)
{
    return stroke.named == Named::Enter || stroke.named == Named::Escape;
}

} // namespace keys
