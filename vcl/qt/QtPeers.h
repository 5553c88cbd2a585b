// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Qt back end's side of the layer: a QWidget behind every control.
// Private to the back end, its tests and tools.

#include "vcl/Forms.h"
#include "vcl/Peers.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace vcl {

// What every peer of this back end is: its widget, which goes with it.
class NativePeer {
public:
    explicit NativePeer(QWidget* widget) : widget_(widget) {}
    virtual ~NativePeer() { delete widget_; }
    NativePeer(const NativePeer&) = delete;
    NativePeer& operator=(const NativePeer&) = delete;

    QWidget* Widget() const { return widget_; }

private:
    QWidget* widget_;
};

} // namespace vcl

namespace vcl::qt {

// The widget a control is drawn with.
inline QWidget* WidgetOf(ControlPeer& peer) { return peer.Native().Widget(); }
inline QWidget* WidgetOf(const TControl& control) { return WidgetOf(control.Peer()); }

// The colour to paint with; system colours are those of the classic light
// desktop, whatever the desktop's theme, so the designed colours stay
// legible on it.
QColor ToQColor(TColor color);
// The classic light desktop's colours for every role: the window's look.
QPalette ClassicPalette();
// The font to draw with: Windows faces drawn with metric-compatible ones,
// so text takes the room the layout gives it.
QFont ToQFont(const TFont& font);

// The peer of a control of one kind.
template <typename Base>
class WidgetPeer : public Base, public NativePeer {
public:
    explicit WidgetPeer(QWidget* widget) : NativePeer(widget) {}

    NativePeer& Native() override { return *this; }

    void SetBounds(const TRect& r) override { Widget()->setGeometry(r.Left, r.Top, r.Width, r.Height); }
    void SetVisible(bool visible) override { Widget()->setVisible(visible); }
    void SetEnabled(bool enabled) override { Widget()->setEnabled(enabled); }
    void SetFont(const TFont& font) override
    {
        Widget()->setFont(ToQFont(font));
        SetPaletteColor(Widget()->foregroundRole(), font.Color);
        FontChanged();
    }
    // The window's focus, whether or not the window is active yet.
    bool Focused() const override { return Widget()->window()->focusWidget() == Widget(); }
    void SetFocus() override { Widget()->setFocus(Qt::OtherFocusReason); }

protected:
    virtual void FontChanged() {}

    void SetPaletteColor(QPalette::ColorRole role, TColor color)
    {
        QPalette palette = Widget()->palette();
        palette.setColor(role, ToQColor(color));
        Widget()->setPalette(palette);
    }
};

} // namespace vcl::qt
