// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Dialogs.h"

#include "vcl/Boxes.h"
#include "vcl/Forms.h"
#include "vcl/Peers.h"

#include <array>

void ShowMessage(const AnsiString& text) { Application->ShowModalBox(text, vcl::MessageKind::Plain); }

namespace vcl {

namespace {

// The named keys that went down on a box and have not come up; a key the
// window systems name no common way is not followed.
std::array<bool, 5> heldFromBox{};

bool* heldFlag(keys::Named key)
{
    const auto at = static_cast<std::size_t>(key);
    return key != keys::Named::Other && at < heldFromBox.size() ? &heldFromBox[at] : nullptr;
}

} // namespace

bool KeyDownOnBox(keys::Named key, bool autoRepeat, bool alt)
{
    bool* held = heldFlag(key);
    const bool wasHeld = held && *held;
    if (held)
        *held = true;
    return !autoRepeat && !wasHeld && !alt;
}

void KeyUp(keys::Named key)
{
    if (bool* held = heldFlag(key))
        *held = false;
}

bool HeldFromBox(keys::Named key)
{
    const bool* held = heldFlag(key);
    return held && *held;
}

} // namespace vcl
