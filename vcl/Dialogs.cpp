// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Dialogs.h"

#include "vcl/Boxes.h"
#include "vcl/Forms.h"
#include "vcl/Peers.h"

#include <array>
#include <utility>

void ShowMessage(const AnsiString& text) { Application->ShowModalBox(text, vcl::MessageKind::Plain); }

namespace vcl {

namespace {

// The named keys that are a box's (KeyDownOnBox); a key the window systems
// name no common way is not followed.
std::array<bool, 5> boxes{};
keys::Named goingDown = keys::Named::Other;

bool* boxesKey(keys::Named key)
{
    const auto at = static_cast<std::size_t>(key);
    return key != keys::Named::Other && at < boxes.size() ? &boxes[at] : nullptr;
}

} // namespace

bool KeyDownOnBox(keys::Named key, bool autoRepeat, bool alt)
{
    bool* held = boxesKey(key);
    const bool wasHeld = held && *held;
    if (held)
        *held = true;
    return !autoRepeat && !wasHeld && !alt;
}

void KeyUp(keys::Named key)
{
    if (bool* held = boxesKey(key))
        *held = false;
    // Up before its handling has ended (a box's own loop runs inside it):
    // a box opened after is not its.
    if (key == goingDown)
        goingDown = keys::Named::Other;
}

bool HeldFromBox(keys::Named key)
{
    const bool* held = boxesKey(key);
    return held && *held;
}

KeyGoingDown::KeyGoingDown(keys::Named key) : outer_(std::exchange(goingDown, key)) {}
KeyGoingDown::~KeyGoingDown() { goingDown = outer_; }

void BoxOpens()
{
    if (bool* held = boxesKey(goingDown))
        *held = true;
}

} // namespace vcl
