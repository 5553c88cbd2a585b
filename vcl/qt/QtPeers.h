// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Qt back end's side of the layer: a QWidget behind every control.
// Private to the back end, its tests and tools.

#include "vcl/Peers.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace vcl::qt {

// The widget a control is drawn with.
QWidget* WidgetOf(const TControl& control);
QWidget* WidgetOf(ControlPeer& peer);

// The colour to paint with; system colours are those of the classic light
// desktop, whatever the desktop's theme, so the designed colours stay
// legible on it.
QColor ToQColor(TColor color);
// The classic light desktop's colours for every role: the window's look.
QPalette ClassicPalette();
// The face the window system draws a font name with. Windows faces map to
// metric-compatible ones, so text takes the room the layout gives it.
QString FontFamilyFor(const AnsiString& name);
QFont ToQFont(const TFont& font);

// A peer is its widget: the back end's peers all derive from this.
template <typename Base>
class WidgetPeer : public Base {
public:
    explicit WidgetPeer(QWidget* widget) : widget_(widget) {}
    ~WidgetPeer() override { delete widget_; }

    QWidget* Widget() const { return widget_; }

    void SetBounds(const TRect& r) override { widget_->setGeometry(r.Left, r.Top, r.Width, r.Height); }
    void SetVisible(bool visible) override { widget_->setVisible(visible); }
    void SetEnabled(bool enabled) override { widget_->setEnabled(enabled); }
    void SetFont(const TFont& font) override
    {
        widget_->setFont(ToQFont(font));
        SetPaletteColor(widget_->foregroundRole(), font.Color);
        FontChanged();
    }
    // The window's focus, whether or not the window is active yet.
    bool Focused() const override { return widget_->window()->focusWidget() == widget_; }
    void SetFocus() override { widget_->setFocus(Qt::OtherFocusReason); }

protected:
    virtual void FontChanged() {}

    void SetPaletteColor(QPalette::ColorRole role, TColor color)
    {
        QPalette palette = widget_->palette();
        palette.setColor(role, ToQColor(color));
        widget_->setPalette(palette);
    }

private:
    QWidget* widget_;
};

} // namespace vcl::qt
