// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Dialogs.h"

#include "vcl/Boxes.h"
#include "vcl/Forms.h"
#include "vcl/Peers.h"

void ShowMessage(const AnsiString& text) { Application->ShowModalBox(text, vcl::MessageKind::Plain); }

namespace vcl {

bool KeyDownOnBox(keys::Named key, bool autoRepeat, bool alt) { return Application->KeyDownOnBox(key, autoRepeat, alt); }
void KeyUp(keys::Named key) { Application->KeyUp(key); }
bool HeldFromBox(keys::Named key) { return Application->HeldFromBox(key); }

KeyGoingDown::KeyGoingDown(keys::Named key) : outer_(Application->SetKeyGoingDown(key)) {}
KeyGoingDown::~KeyGoingDown() { Application->SetKeyGoingDown(outer_); }

} // namespace vcl
