// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Qt back end's side of the layer: a QWidget behind every control.
// Private to the back end, its tests and tools.

#include "vcl/Forms.h"
#include "vcl/Peers.h"
#include "vcl/qt/QtText.h"
#include "rtl/Keys.h"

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

// Gives a screen reader text to say once after the widget's name: when it
// next takes the focus, or at once if it has it.
void AnnounceWith(QWidget& widget, const QString& text);
// Screen readers' own view of the back end's widgets, where Qt's needs
// mending; from the start of the window system.
void StartAccessibility();

// A key as every window system names it (keys::Named).
keys::Named NamedKey(int qtKey);

// The peers of the controls placed on a form, made in its window.
std::unique_ptr<LabelPeer> CreateLabelPeer(QWidget& form);
std::unique_ptr<EditPeer> CreateEditPeer(TEdit& edit, QWidget& form);
std::unique_ptr<ButtonPeer> CreateButtonPeer(TButton& button, QWidget& form);

// The peer of a control of one kind, drawn by a widget of its own kind.
template <typename Base, typename Kind = QWidget>
class WidgetPeer : public Base, public NativePeer {
public:
    explicit WidgetPeer(Kind* widget) : NativePeer(widget), typed_(widget) {}

    NativePeer& Native() override { return *this; }

    void SetBounds(const TRect& r) override { Widget()->setGeometry(r.Left, r.Top, r.Width, r.Height); }
    void SetVisible(bool visible) override
    {
        // Where the focus goes from a hidden control is the form's to say,
        // once the event is handled. Qt would send it on at once to the
        // next in the chain, and a screen reader would follow the detour.
        if (!visible && Widget()->hasFocus())
            Widget()->clearFocus();
        Widget()->setVisible(visible);
    }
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
    void Announce(const AnsiString& text) override { AnnounceWith(*Widget(), ToQString(text)); }

protected:
    Kind& Typed() const { return *typed_; }
    virtual void FontChanged() {}

    void SetPaletteColor(QPalette::ColorRole role, TColor color)
    {
        QPalette palette = Widget()->palette();
        palette.setColor(role, ToQColor(color));
        Widget()->setPalette(palette);
    }

private:
    Kind* typed_;
};

} // namespace vcl::qt
