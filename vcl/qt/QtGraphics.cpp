#include "vcl/qt/QtPeers.h"

#include <array>
#include <utility>

namespace vcl::qt {

std::optional<QColor> ToQColor(TColor color)
{
    if (color >> 24)
        return std::nullopt;
    const auto channel = [color](int shift) { return static_cast<int>((color >> shift) & 0xFF); };
    return QColor(channel(0), channel(8), channel(16));
}

QString FontFamilyFor(const AnsiString& name)
{
    // MS Sans Serif is a bitmap face; fontconfig would pick the much wider
    // DejaVu Sans for it. Liberation Sans keeps its 8-point text in place.
    static const std::array<std::pair<AnsiString, const char*>, 3> substitutes = {{
        {u8"Arial", "Liberation Sans"},
        {u8"Times New Roman", "Liberation Serif"},
        {u8"MS Sans Serif", "Liberation Sans"},
    }};
    for (const auto& [windowsFace, face] : substitutes) {
        if (name == windowsFace)
            return QString::fromLatin1(face);
    }
    return QString::fromStdU16String(name.ToUtf16());
}

QFont ToQFont(const TFont& font)
{
    QFont result(FontFamilyFor(font.Name));
    result.setPixelSize(font.Height);
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    result.setStrikeOut(font.Style & fsStrikeOut);
    return result;
}

QWidget* WidgetOf(const TControl& control) { return WidgetOf(control.Peer()); }

QWidget* WidgetOf(ControlPeer& peer)
{
    // Every peer of this back end is a WidgetPeer of one of these.
    if (auto* p = dynamic_cast<WidgetPeer<LabelPeer>*>(&peer))
        return p->Widget();
    if (auto* p = dynamic_cast<WidgetPeer<EditPeer>*>(&peer))
        return p->Widget();
    if (auto* p = dynamic_cast<WidgetPeer<ButtonPeer>*>(&peer))
        return p->Widget();
    if (auto* p = dynamic_cast<WidgetPeer<FormPeer>*>(&peer))
        return p->Widget();
    return nullptr;
}

} // namespace vcl::qt
