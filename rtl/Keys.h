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

} // namespace keys
