// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Dialogs.h"

#include "vcl/Boxes.h"
#include "vcl/Forms.h"
#include "vcl/Peers.h"

#include <array>

void ShowMessage(const AnsiString& text) { Application->ShowModalBox(text, vcl::MessageKind::Plain); }

namespace vcl {

namespace {

// The named keys the layer follows; a key the window systems name no
// common way is not.
struct Followed {
    bool down = false; // and not up since
    bool box = false;  // the box's
};
std::array<Followed, 5> followed{};

Followed* followedKey(keys::Named key)
{
    const auto at = static_cast<std::size_t>(key);
    return key != keys::Named::Other && at < followed.size() ? &followed[at] : nullptr;
}

} // namespace

bool KeyDownOnBox(keys::Named key, bool autoRepeat, bool alt)
{
    Followed* f = followedKey(key);
    const bool boxes = f && f->box;
    if (f)
        *f = {true, true};
    return !autoRepeat && !boxes && !alt;
}

void KeyDown(keys::Named key)
{
    if (Followed* f = followedKey(key))
        f->down = true;
}

void BoxOpens()
{
    for (Followed& f : followed)
        f.box = f.box || f.down;
}

void KeyUp(keys::Named key)
{
    if (Followed* f = followedKey(key))
        *f = {};
}

bool HeldFromBox(keys::Named key)
{
    const Followed* f = followedKey(key);
    return f && f->box;
}

} // namespace vcl
