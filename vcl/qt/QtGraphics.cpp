// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/qt/QtPeers.h"

#include "vcl/ClassicLook.h"

namespace vcl::qt {

// Translates the layer's colours, fonts and controls into Qt's own. Colours go through ToQColor,
// for the palette here and for the peers' SetPaletteColor alike; ToQFont leaves out the font's
// colour, which WidgetPeer::SetFont puts in the widget's palette instead.
QColor ToQColor(TColor color)
{
    const TColor rgb = ClassicRGB(color);
    // Red is the lowest byte: 0xCC6600 gives red 0x00, green 0x66, blue 0xCC.
    const auto channel = [rgb](int shift) { return static_cast<int>((rgb >> shift) & 0xFF); };
    return QColor(channel(0), channel(8), channel(16));
}

QPalette ClassicPalette()
{
    const QColor face = ToQColor(clBtnFace);
    const QColor text = ToQColor(clWindowText);
    // By position: window text, button, light, dark, mid, text, bright text, base, window.
    QPalette palette(text, face, Qt::white, QColor(0xA0, 0xA0, 0xA0), QColor(0xB4, 0xB4, 0xB4), text, Qt::white,
                     Qt::white, face);
    palette.setColor(QPalette::Shadow, QColor(0x69, 0x69, 0x69));
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x00, 0x66, 0xCC));
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x6D, 0x6D, 0x6D));
    const QColor grayText(0x6D, 0x6D, 0x6D);
    // The constructor fills every colour group, so the disabled colours must be set after it.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, grayText);
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    return palette;
}

namespace {

QString fontFamilyFor(const AnsiString& name)
{
    switch (ClassicFaceFor(name)) {
    case ClassicFace::Sans:
        return QStringLiteral("Liberation Sans");
    case ClassicFace::Serif:
        return QStringLiteral("Liberation Serif");
    case ClassicFace::None:
        break;
    }
    return QString::fromStdU16String(name.ToUtf16());
}

} // namespace

QFont ToQFont(const TFont& font)
{
    QFont result(fontFamilyFor(font.Name));
    result.setPixelSize(font.Height);
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    result.setStrikeOut(font.Style & fsStrikeOut);
    return result;
}

} // namespace vcl::qt
