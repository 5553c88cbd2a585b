#pragma once

#include "vcl/Graphics.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* sender)>;
// The typed character, in CP1251, before the field inserts it; setting it
// to 0 drops the key.
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;

// What every control of a form has.
template <typename QtWidget>
class TControl : public QtWidget {
public:
    using QtWidget::QtWidget;

    void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }
    void SetVisible(bool visible) { this->setVisible(visible); }
    void SetEnabled(bool enabled) { this->setEnabled(enabled); }

    void SetFont(const TFont& font)
    {
        this->setFont(ToQFont(font));
        SetPaletteColor(this->foregroundRole(), font.Color);
        FontChanged();
    }

    // Read by the form when it chains its controls for Tab.
    void SetTabOrder(int order) { this->setProperty("TabOrder", order); }

protected:
    virtual void FontChanged() {}

    // A system colour leaves the desktop's own in place.
    void SetPaletteColor(QPalette::ColorRole role, TColor color)
    {
        if (const auto rgb = ToQColor(color)) {
            QPalette palette = this->palette();
            palette.setColor(role, *rgb);
            this->setPalette(palette);
        }
    }
};

class TLabel : public TControl<QLabel> {
public:
    explicit TLabel(QWidget* parent);

    void SetCaption(const AnsiString& caption);
    // A word-wrapping label keeps its width and grows downwards; any other
    // grows to the right, to fit its caption on one line.
    void SetWordWrap(bool wrap);
    // The control this label names: screen readers announce the label's
    // text with it.
    void SetFocusControl(QWidget* control) { setBuddy(control); }

private:
    void FontChanged() override { AdjustSize(); }
    void AdjustSize();
};

class TEdit : public TControl<QLineEdit> {
public:
    explicit TEdit(QWidget* parent);

    AnsiString Text() const;
    void SetText(const AnsiString& text);

    TKeyPressEvent OnKeyPress;

    // The menu the field opens on a right click, in Russian.
    QMenu* createStandardContextMenu();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Runs OnKeyPress; returns the character to insert, 0 for none.
    char FilterKey(char key);
};

class TButton : public TControl<QPushButton> {
public:
    explicit TButton(QWidget* parent);

    void SetCaption(const AnsiString& caption);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
