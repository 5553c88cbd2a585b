// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers get from the Qt back end beyond Qt's own answers.
#include "vcl/qt/QtPeers.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

namespace vcl::qt {

namespace {

// The text given to a widget to be said once: it goes as the focus leaves.
class Announcement : public QObject {
public:
    explicit Announcement(QWidget& widget) : QObject(&widget) { widget.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            static_cast<QWidget*>(watched)->setAccessibleDescription(QString());
            setParent(nullptr); // a new announcement gets a watcher of its own
            deleteLater();
        }
        return false;
    }
};

// A field's caret is the reader's business only while the field has the
// focus, and its selection only while there is one. Qt reports the caret
// of any field whose text a program sets, which a reader takes for the
// focus arriving (and then says nothing when it does arrive); and a
// selection dropped as the focus leaves, or found empty as it comes, which
// a reader announces as "not selected" every time.
void reportUpdate(QAccessibleEvent* event)
{
    const QAccessible::Event type = event->type();
    if (type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged) {
        const auto* field = qobject_cast<QLineEdit*>(event->object());
        if (field && (!field->hasFocus() || (type == QAccessible::TextSelectionChanged && !field->hasSelectedText())))
            return;
    }
    // Qt's own path to the reader is taken only when no handler is set.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(reportUpdate);
}

// A one-line field. Qt 6.4's own interface answers every question about
// text attributes with an empty run at the offset asked; a reader splits
// the line there and drops its last character (67108864 is read as
// 6710886). Here the whole text is one run, as a field with one font is.
class AccessibleField : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit AccessibleField(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind == QAccessible::Value)
            field()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !field()->isReadOnly();
        state.readOnly = field()->isReadOnly();
        state.selectableText = true;
        state.focusable = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && field()->hasSelectedText()) {
            *start = field()->selectionStart();
            *end = field()->selectionEnd();
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            field()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            field()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int start, int end) const override { return field()->text().mid(start, end - start); }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // Measured from the caret, the one place a field shows its scroll.
        const QString text = field()->text();
        const QFontMetrics metrics(field()->font());
        const int caret = field()->cursorPosition();
        const QRect caretRect = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caretRect.x() + metrics.horizontalAdvance(text.left(offset)) -
                      metrics.horizontalAdvance(text.left(caret));
        const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 1;
        return {field()->mapToGlobal(QPoint(x, caretRect.y())), QSize(width, caretRect.height())};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { field()->setCursorPosition(start); }
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        field()->setText(field()->text().replace(start, end - start, text));
    }

private:
    QLineEdit* field() const { return static_cast<QLineEdit*>(object()); }
};

// Where what is said at once goes: a notification that shows with the
// text as its name. Qt 6.4 has no announcement to send, and readers say
// neither a new description nor a new name that comes from Qt (its event
// carries the object, not the text). It draws nothing.
class Notice : public QWidget {
public:
    explicit Notice(QWidget* window) : QWidget(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 0, 0);
    }

    static void Say(QWidget& window, const QString& text)
    {
        Notice* notice = nullptr;
        const QObjectList& children = window.children();
        for (QObject* child : children)
            notice = notice ? notice : dynamic_cast<Notice*>(child);
        if (!notice)
            notice = new Notice(&window);
        notice->hide();
        notice->setAccessibleName(text);
        notice->show();
    }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (auto* notice = dynamic_cast<Notice*>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
    if (auto* field = qobject_cast<QLineEdit*>(object))
        return new AccessibleField(field);
    return nullptr;
}

} // namespace

void AnnounceWith(QWidget& widget, const QString& text)
{
    if (widget.hasFocus()) {
        Notice::Say(*widget.window(), text);
        return;
    }
    // Said with the widget's name as the focus comes to it.
    const QObjectList& children = widget.children();
    if (std::none_of(children.begin(), children.end(),
                     [](QObject* child) { return dynamic_cast<Announcement*>(child); }))
        new Announcement(widget);
    widget.setAccessibleDescription(text);
}

void StartAccessibility()
{
    QAccessible::installFactory(accessibleFor);
    QAccessible::installUpdateHandler(reportUpdate);
}

} // namespace vcl::qt
