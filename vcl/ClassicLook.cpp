// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/ClassicLook.h"

#include <array>
#include <utility>

namespace vcl {

TColor ClassicRGB(TColor color)
{
    switch (color) {
    case clWindowText:
        return clBlack;
    case clBtnFace:
        return 0xF0F0F0;
    default:
        return color & 0xFFFFFF;
    }
}

ClassicFace ClassicFaceFor(const AnsiString& windowsFace)
{
    // MS Sans Serif is a bitmap face; fontconfig would pick the much wider
    // DejaVu Sans for it. The sans face keeps its 8-point text in place.
    static const std::array<std::pair<AnsiString, ClassicFace>, 3> substitutes = {{
        {u8"Arial", ClassicFace::Sans},
        {u8"Times New Roman", ClassicFace::Serif},
        {u8"MS Sans Serif", ClassicFace::Sans},
    }};
    for (const auto& [name, face] : substitutes) {
        if (windowsFace == name)
            return face;
    }
    return ClassicFace::None;
}

} // namespace vcl
