// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/qt/QtPeers.h"
#include "vcl/qt/QtText.h"
#include "rtl/Keys.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>
#include <QtMath>
#include <algorithm>
#include <optional>

namespace vcl::qt {

keys::Named NamedKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace: return keys::Named::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return keys::Named::Enter;
    case Qt::Key_Escape: return keys::Named::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return keys::Named::Tab;
    default: return keys::Named::Other;
    }
}

namespace {

// Control characters, Ctrl+Backspace's 127 among them, type no text.
constexpr bool isControl(char16_t character) { return character < 0x20 || character == 0x7F; }

// The characters a key press types, as the layer's rule has it; a key
// that types text brings Qt's. Keys that type nothing (arrows, Home,
// Delete, Shift+Insert, Tab...) give nothing and keep their usual effect.
std::optional<AnsiString> TypedCharacters(const QKeyEvent& event)
{
    const int key = event.key();
    const auto modifiers = event.modifiers();
    keys::Stroke stroke;
    stroke.named = NamedKey(key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        stroke.letter = static_cast<char>('A' + key - Qt::Key_A);
    stroke.control = modifiers & Qt::ControlModifier;
    stroke.alt = modifiers & Qt::AltModifier;
    const keys::Typed typed = keys::TypedBy(stroke);
    if (typed.kind == keys::Typed::Character)
        return AnsiString::FromBytes(std::string(1, typed.character));
    if (typed.kind == keys::Typed::Nothing)
        return std::nullopt;

    const QString text = event.text();
    const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return !isControl(c.unicode());
    });
    if (!printable)
        return std::nullopt;
    return FromQString(text);
}

// The edit boxes' own context menu (Cut, Copy, Paste...) speaks the
// program's language like the rest of the window. Nothing else is translated: the message
// boxes keep their "OK".
class EditMenuTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        if (qstrcmp(context, "QLineEdit") != 0)
            return {};
        return QTranslator::translate(context, source, disambiguation, n);
    }
};

// Loaded when a menu first opens rather than at start-up, where it cost
// about a millisecond.
void installEditMenuTranslation()
{
    static QPointer<EditMenuTranslator> translator;
    if (translator)
        return;
    translator = new EditMenuTranslator;
    translator->setParent(qApp); // goes with the application
    const QString catalogue = QStringLiteral("qtbase_") + QString::fromLatin1(Application->Identity().Language);
    if (translator->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

class Label : public QLabel {
public:
    explicit Label(QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setMargin(0);
        setIndent(0);
    }

    void AdjustSize()
    {
        // An empty caption takes the room of a space, as on Windows: the
        // label keeps its line's height.
        const QString caption = text().isEmpty() ? QStringLiteral(" ") : text();
        if (wordWrap()) {
            resize(width(), std::max(heightForWidth(width()), QFontMetrics(font()).height()));
            return;
        }
        // Measured in fractions of a pixel, so the size holds on scaled
        // screens; italic letters lean past their advance, so room is left
        // for the ink.
        const QFontMetricsF metrics(font());
        const QRectF ink = metrics.boundingRect(caption);
        const qreal width = std::max(metrics.horizontalAdvance(caption), ink.right());
        const qreal height = std::max(metrics.height(), metrics.ascent() + ink.bottom());
        resize(qCeil(width), qCeil(height));
    }
};

class QtLabelPeer : public WidgetPeer<LabelPeer, Label> {
public:
    explicit QtLabelPeer(QWidget* parent) : WidgetPeer(new Label(parent)) {}

    void SetCaption(const AnsiString& caption) override
    {
        Typed().setText(ToQString(caption));
        Typed().AdjustSize();
    }
    void SetWordWrap(bool wrap) override
    {
        Typed().setWordWrap(wrap);
        Typed().AdjustSize();
    }
    void SetFocusControl(ControlPeer& control) override
    {
        Typed().setBuddy(WidgetOf(control));
    }

private:
    void FontChanged() override { Typed().AdjustSize(); }
};

class Edit : public QLineEdit {
public:
    Edit(TEdit& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) { setAcceptDrops(false); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const std::optional<AnsiString> typed = TypedCharacters(*event);
        if (!typed) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        event->accept();
        for (const char character : typed->Bytes()) {
            const KeyOutcome outcome = owner_.KeyPress(character);
            switch (outcome.action) {
            case KeyAction::Drop:
                break;
            case KeyAction::EraseBack:
                backspace();
                break;
            case KeyAction::Native:
                QLineEdit::keyPressEvent(event);
                break;
            case KeyAction::Insert:
                insert(ToQString(AnsiString::FromBytes(std::string(1, outcome.character))));
                break;
            }
        }
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        const AnsiString committed = FromQString(event->commitString());
        const AnsiString kept = owner_.InsertedText(committed);
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        // A commit the filter refuses whole replaces nothing either.
        const bool refused = !committed.IsEmpty() && kept.IsEmpty();
        filtered.setCommitString(ToQString(kept), refused ? 0 : event->replacementStart(),
                                 refused ? 0 : event->replacementLength());
        QLineEdit::inputMethodEvent(&filtered);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        installEditMenuTranslation();
        QMenu* menu = createStandardContextMenu();
        // The filter drops Ctrl+Z, X, C, V and A: the menu offers no
        // shortcut that does nothing.
        for (QAction* action : menu->actions())
            action->setText(action->text().section('\t', 0, 0));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    TEdit& owner_;
};

class QtEditPeer : public WidgetPeer<EditPeer, Edit> {
public:
    QtEditPeer(TEdit& owner, QWidget* parent) : WidgetPeer(new Edit(owner, parent)) {}

    AnsiString Text() const override { return FromQString(Typed().text()); }
    void SetText(const AnsiString& text) override { Typed().setText(ToQString(text)); }
    void SetMaxLength(int length) override { Typed().setMaxLength(length); }
};

class Button : public QPushButton {
public:
    Button(TButton& owner, QWidget* parent) : QPushButton(parent), owner_(owner)
    {
        connect(this, &QPushButton::clicked, this, [&owner] { owner.Click(); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            QPushButton::keyPressEvent(event);
            return;
        }
        event->accept();
        const auto modifiers = event->modifiers();
        const TShiftState shift = (modifiers & Qt::ShiftModifier ? ssShift : 0) |
                                  (modifiers & Qt::ControlModifier ? ssCtrl : 0) |
                                  (modifiers & Qt::AltModifier ? ssAlt : 0);
        owner_.EnterKeyDown(shift, event->isAutoRepeat());
    }

private:
    TButton& owner_;
};

class QtButtonPeer : public WidgetPeer<ButtonPeer, Button> {
public:
    QtButtonPeer(TButton& owner, QWidget* parent) : WidgetPeer(new Button(owner, parent)) {}

    void SetCaption(const AnsiString& caption) override { Typed().setText(ToQString(caption)); }
};

} // namespace

std::unique_ptr<LabelPeer> CreateLabelPeer(QWidget& form) { return std::make_unique<QtLabelPeer>(&form); }

std::unique_ptr<EditPeer> CreateEditPeer(TEdit& edit, QWidget& form)
{
    return std::make_unique<QtEditPeer>(edit, &form);
}

std::unique_ptr<ButtonPeer> CreateButtonPeer(TButton& button, QWidget& form)
{
    return std::make_unique<QtButtonPeer>(button, &form);
}

} // namespace vcl::qt
