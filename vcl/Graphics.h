// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rtl/AnsiString.h"

#include <cstdint>

// Colours as 0x00BBGGRR; the system colours carry 0xFF in the top byte.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clTeal = 0x808000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGray = 0x808080;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

enum TFontCharset : std::uint8_t { DEFAULT_CHARSET = 1, RUSSIAN_CHARSET = 204 };

struct TFont {
    AnsiString Name;
    int Height = 11; // character height in pixels at 96 dpi
    TFontStyles Style = 0;
    TColor Color = clWindowText;
    TFontCharset Charset = DEFAULT_CHARSET;
};

// A rectangle in pixels: the form's designed ones (96 dpi) for a control's
// bounds; a screen's own where a window is placed on its work area.
struct TRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};
