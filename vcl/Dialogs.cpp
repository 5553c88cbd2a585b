// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Dialogs.h"

#include "vcl/Forms.h"
#include "vcl/Peers.h"

void ShowMessage(const AnsiString& text) { Application->ShowModalBox(text, vcl::MessageKind::Plain); }
