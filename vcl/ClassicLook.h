// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The look the back ends that draw with their own faces and colours (Qt,
// the page) give the window: the classic light desktop's, whatever the
// desktop's theme or the browser's colour scheme, so the designed colours
// stay legible. Private to those back ends; Win32 has the real thing.

#include "vcl/Graphics.h"

namespace vcl {

// A colour as 0xBBGGRR: system colours as the classic light desktop shows
// them, any other as it is.
TColor ClassicRGB(TColor color);

// The free face metric-compatible with a Windows one, so that text takes
// the room the layout gives it.
enum class ClassicFace { Sans, Serif, None };
ClassicFace ClassicFaceFor(const AnsiString& windowsFace);

} // namespace vcl
