#pragma once

#include "rtl/AnsiString.h"

#include <QColor>
#include <QFont>
#include <cstdint>
#include <optional>

// Colours as 0x00BBGGRR; the system colours carry 0xFF in the top byte and
// follow the desktop's palette.
using TColor = std::uint32_t;
constexpr TColor clNavy = 0x800000;
constexpr TColor clTeal = 0x808000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGray = 0x808080;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;

// The colour to paint with, or nothing for a system colour: the widget then
// keeps the desktop's own.
std::optional<QColor> ToQColor(TColor color);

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

// One picture of an icon: Size x Size pixels, each 0xAARRGGBB, row by row.
struct TIconPicture {
    int Size;
    const std::uint32_t* Argb;
};

// The face the window system draws a font name with. Windows faces map to
// metric-compatible ones, so text takes the room the layout gives it.
QString FontFamilyFor(const AnsiString& name);
QFont ToQFont(const TFont& font);
