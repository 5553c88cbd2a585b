// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program's surroundings offer it besides the window. In the
// browser these are the pages around the program's own: the frames it is
// shown in, the window that opened it, its leaving, and its drawing. A desktop program
// has none of them.

#include "rtl/AnsiString.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class THostObject {
public:
    virtual ~THostObject() = default;
    // Calls one of the object's methods with text arguments: its answer as
    // text, or nothing when there is no such method or the call failed.
    virtual std::optional<AnsiString> Call(const char* method, const std::vector<AnsiString>& arguments) = 0;
};

// The object the windows around the program hold under this name, the
// nearest first; null when none does.
std::shared_ptr<THostObject> FindHostObject(const char* name);

// Runs handler each time the page is hidden: forGood false when the
// browser keeps it to show again (its back/forward cache), true when it
// goes. Never on the desktop, where the window has no host to tell.
void OnProgramHidden(std::function<void(bool forGood)> handler);

// Runs work once the window has drawn what the handler now running
// changed: what the pupil sees first, what others hear after. At once on
// the desktop, where nothing waits for it.
void AfterPaint(std::function<void()> work);
