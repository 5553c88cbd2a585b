// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The web back end's side of the layer: a page element behind every
// control, known to the page's script by a number. Private to the back end
// and its tests.

#include "vcl/Controls.h"
#include "vcl/Peers.h"

namespace vcl::web {

// The number the page's script knows the control's element by: for a form,
// its client area.
int ElementOf(const TControl& control);

} // namespace vcl::web
