// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests' hands and eyes on Qt: real key and mouse events sent
// through QTest, and the widgets read back.

#include "driver/Driver.h"

#include "vcl/qt/QtPeers.h"
#include "driver/qt/QtOpenBox.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QStyleHints>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <stdexcept>

namespace driver {

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

QWidget* widget(const TControl& control) { return vcl::qt::WidgetOf(control); }

Qt::Key qtKey(Key key)
{
    switch (key) {
    case Key::Tab: return Qt::Key_Tab;
    case Key::Return: return Qt::Key_Return;
    case Key::Escape: return Qt::Key_Escape;
    case Key::Space: return Qt::Key_Space;
    case Key::Backspace: return Qt::Key_Backspace;
    case Key::Delete: return Qt::Key_Delete;
    case Key::Home: return Qt::Key_Home;
    case Key::End: return Qt::Key_End;
    case Key::Left: return Qt::Key_Left;
    case Key::Insert: return Qt::Key_Insert;
    case Key::A: return Qt::Key_A;
    case Key::C: return Qt::Key_C;
    case Key::H: return Qt::Key_H;
    case Key::V: return Qt::Key_V;
    case Key::X: return Qt::Key_X;
    case Key::Z: return Qt::Key_Z;
    case Key::Right: return Qt::Key_Right;
    case Key::Up: return Qt::Key_Up;
    case Key::Down: return Qt::Key_Down;
    }
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers qtModifiers(unsigned modifiers)
{
    Qt::KeyboardModifiers result;
    if (modifiers & Shift)
        result |= Qt::ShiftModifier;
    if (modifiers & Ctrl)
        result |= Qt::ControlModifier;
    if (modifiers & Alt)
        result |= Qt::AltModifier;
    return result;
}

// Red goes into the lowest byte and blue into the third: pure red gives 0x0000FF, pure blue
// 0xFF0000.
TColor rgb(const QColor& color)
{
    return static_cast<TColor>(color.red()) | static_cast<TColor>(color.green()) << 8 |
           static_cast<TColor>(color.blue()) << 16;
}

class QtDriver : public Driver {
public:
    // Qt picks its platform plugin while the application object is created, so the variable has no
    // effect if it is set later.
    void prepare() override
    {
        // Headless unless told otherwise.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    void shortenDoubleClicks() override
    {
        // Random pupils' clicks come faster than any hand's: the time a
        // double click, and a triple one, may take is cut to fit them.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(20);
    }

    void show(TForm& form) override
    {
        QWidget* window = widget(form);
        shown_ = window;
        form.Show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
    }

    void click(TControl& control) override { QTest::mouseClick(widget(control), Qt::LeftButton); }

    void type(TControl& control, std::string_view text) override
    {
        QWidget* target = widget(control);
        target->setFocus();
        // Goes through UTF-16 units; a Cyrillic letter is one unit and so makes one press and one
        // release.
        for (const QChar character : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) {
            if (character.unicode() < 0x80) {
                QTest::keyClick(target, character.toLatin1());
            } else {
                // A key of another layout: QTest knows keys only by ASCII.
                QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(character), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(character), Qt::NoModifier);
            }
        }
    }

    // Unlike type, this does not move the focus: the event goes straight to the control's widget,
    // whichever one has the focus.
    void press(TControl& control, Key key, unsigned modifiers) override
    {
        QTest::keyClick(widget(control), qtKey(key), qtModifiers(modifiers));
    }

    void hold(TControl& control, Key key, int repeats) override
    {
        QWidget* target = widget(control);
        target->setFocus();
        // Through the window, as the window system's own key events come:
        // Qt gives each to the focus of that moment.
        QWindow* window = target->window()->windowHandle();
        const Qt::Key code = qtKey(key);
        const char ascii = QTest::keyToAscii(code);
        const QString typed = ascii ? QString(QChar(ascii)) : QString();
        QTest::simulateEvent(window, true, code, Qt::NoModifier, typed, false);
        for (int repeat = 0; repeat < repeats; ++repeat)
            QTest::simulateEvent(window, true, code, Qt::NoModifier, typed, true);
        QTest::simulateEvent(window, false, code, Qt::NoModifier, typed, false);
        QApplication::processEvents();
    }

    void paste(TControl& control, std::string_view text) override
    {
        setClipboardText(text);
        // The text lands at the caret or replaces the selection; the field is not cleared first.
        QTest::keyClick(widget(control), Qt::Key_Insert, Qt::ShiftModifier);
    }

    void select(TControl& control, int start, int length) override
    {
        // The control must be an edit box, here and in selectedText and caretPosition, as the cast
        // gives null for any other widget.
        auto* edit = qobject_cast<QLineEdit*>(widget(control));
        edit->setFocus();
        // With a positive length Qt leaves the caret at the far end: start 2 and length 3 put it
        // at 5.
        edit->setSelection(start, length);
    }

    void setClipboardText(std::string_view text) override
    {
        // The length is passed along because a string_view need not end in a null character.
        QApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

    void pressFromOutside(TControl& button) override
    {
        auto* pushed = qobject_cast<QAbstractButton*>(widget(button));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pushed);
        // The accessibility action makes no mouse or key event, so neither the pointer's position
        // nor the focus plays a part.
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press shows the button down for a moment, then clicks: however
        // loaded the machine, the click has happened when it comes up.
        if (!QTest::qWaitFor([&] { return !pushed->isDown(); }, 5000))
            throw std::runtime_error("a pressed button stayed down");
        // Lets whatever the click queued run before the caller looks at the window.
        QApplication::processEvents();
    }

    std::string selectedText(const TControl& control) override
    {
        return utf8(qobject_cast<QLineEdit*>(widget(control))->selectedText());
    }

    int caretPosition(const TControl& control) override
    {
        return qobject_cast<QLineEdit*>(widget(control))->cursorPosition();
    }

    std::string clipboardText() override { return utf8(QApplication::clipboard()->text()); }

    std::string text(const TControl& control) override
    {
        // The kinds of widget share no common text call, so each is tried in turn; one that is no
        // label, edit box or button, such as the form, gives its window title.
        QWidget* shown = widget(control);
        if (auto* label = qobject_cast<QLabel*>(shown))
            return utf8(label->text());
        if (auto* edit = qobject_cast<QLineEdit*>(shown))
            return utf8(edit->text());
        if (auto* button = qobject_cast<QAbstractButton*>(shown))
            return utf8(button->text());
        return utf8(shown->windowTitle());
    }

    // Qt answers for the whole chain of parents: a control on a hidden form is not visible, even
    // if it was never hidden itself. The same goes for enabled.
    bool visible(const TControl& control) override { return widget(control)->isVisible(); }
    bool enabled(const TControl& control) override { return widget(control)->isEnabled(); }

    TControl* focused(const TForm& form) override
    {
        // With no window active (a compositor that does not give a window
        // back its activation once a box over it has gone), the control
        // the window's focus rests on, which takes the keys once it is.
        QWidget* focus = QGuiApplication::focusWindow() ? QApplication::focusWidget() : widget(form)->focusWidget();
        for (TControl* control : form.Controls()) {
            if (widget(*control) == focus)
                return control;
        }
        return nullptr;
    }

    TRect bounds(const TControl& control) override
    {
        // geometry() leaves out the window frame and is relative to the parent, or to the screen
        // for a top-level window, which is why one call serves controls and forms alike.
        const QRect r = widget(control)->geometry();
        return {r.x(), r.y(), r.width(), r.height()};
    }

    Font font(const TControl& control) override
    {
        QWidget* shown = widget(control);
        // QFontInfo tells which face was really matched, while the font itself only holds the one
        // asked for. The pixel size is still taken from the request.
        const QFontInfo info(shown->font());
        // The foreground role picks the palette entry the widget draws its text with, which
        // differs between kinds of widget. Reading the active group keeps the result the same when
        // the window loses activation.
        return {utf8(info.family()), shown->font().pixelSize(), info.italic(), info.bold(),
                rgb(shown->palette().color(QPalette::Active, shown->foregroundRole()))};
    }

    std::string faceFor(const std::string& designed) override
    {
        // The free faces metric-compatible with the designed ones.
        return designed == "Times New Roman" ? "Liberation Serif" : "Liberation Sans";
    }

    TColor shownColor(TColor designed) override { return classicColor(designed); }

    std::string windowTitle(const TForm& form) override { return utf8(widget(form)->windowTitle()); }

    Frame frame(const TForm& form) override
    {
        QWidget* window = widget(form);
        const auto flags = window->windowFlags();
        // A window whose minimum and maximum sizes are equal cannot be resized. The boxes are read
        // from the window flags, so this works on a platform that draws no frame.
        return {window->minimumSize() != window->maximumSize(), bool(flags & Qt::WindowMinimizeButtonHint),
                bool(flags & Qt::WindowMaximizeButtonHint), bool(flags & Qt::WindowCloseButtonHint)};
    }

    bool grab(const TForm& form, const std::string& path) override
    {
        // Renders the widget itself, without the window manager's frame; save returns false when
        // the file cannot be written.
        return widget(form)->grab().save(QString::fromStdString(path), "PNG");
    }

    std::optional<Box> expectBox(const std::function<void()>& action, std::chrono::milliseconds deadline) override
    {
        // Runs the fuller version with nothing to do while the box is open, and keeps only the
        // first box seen.
        std::vector<Box> seen = expectBoxes(action, [] {}, deadline);
        return seen.empty() ? std::nullopt : std::optional<Box>(seen.front());
    }

    std::vector<Box> expectBoxes(const std::function<void()>& action, const std::function<void()>& whileOpen,
                                 std::chrono::milliseconds deadline) override
    {
        // A box is modal: it runs its own loop inside the action, and the
        // poll runs there, until it finds the box or the deadline passes.
        std::vector<Box> seen;
        QPointer<QMessageBox> first;
        // Any other box, opened over the first (which would hold `whileOpen`
        // in its loop) or after it by the same action, is read and closed.
        QTimer others;
        others.setInterval(5);
        QObject::connect(&others, &QTimer::timeout, [&] {
            auto* other = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (other && !seen.empty() && other != first.data()) {
                seen.push_back(read(*other));
                other->button(QMessageBox::Ok)->click();
            }
        });
        others.start();
        withOpenBox(action, [&](QMessageBox& box) {
            first = &box;
            seen.push_back(read(box));
            whileOpen();
        }, static_cast<int>(deadline.count()));
        others.stop();
        QApplication::processEvents();
        QApplication::processEvents();
        if (!seen.empty())
            activateAfterBoxes();
        return seen;
    }

    bool routesInput() const override { return true; }

    void keyDown(TForm& form, Key key, unsigned modifiers, bool autoRepeat) override
    {
        sendKey(form, key, modifiers, true, autoRepeat);
    }
    void keyUp(TForm& form, Key key, unsigned modifiers) override { sendKey(form, key, modifiers, false, false); }

    void typeCharacter(TForm& form, std::string_view utf8) override
    {
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        const QChar character = text.isEmpty() ? QChar() : text.front();
        // A key of another layout: QTest knows keys only by ASCII.
        const Qt::Key code = character.unicode() < 0x80 ? QTest::asciiToKey(character.toLatin1()) : Qt::Key_unknown;
        QWindow* window = keyboardWindow(form);
        QTest::simulateEvent(window, true, code, Qt::NoModifier, text, false);
        QTest::simulateEvent(window, false, code, Qt::NoModifier, text, false);
        QApplication::processEvents();
    }

    void clickAt(TForm& form, int x, int y, bool twice) override
    {
        // Through the window, as the window system's own clicks come: a box
        // that is up keeps them from the window behind it.
        QWindow* window = widget(form)->windowHandle();
        // QTest puts its own interval between clicks, so that they never
        // make a double one: a second press goes back to the first's time.
        if (twice)
            QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        // A pupil's next click comes later than a third one of a triple
        // click (a field selects all its text for that); the interval is
        // short here, see prepare().
        if (twice)
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 5);
    }

    void clickBoxOk() override
    {
        if (QMessageBox* box = shownBox())
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }

    std::optional<Box> openBox() override
    {
        QMessageBox* box = shownBox();
        return box ? std::optional<Box>(read(*box)) : std::nullopt;
    }

    std::optional<TRect> boxBounds(TForm& form) override
    {
        QMessageBox* box = shownBox();
        if (!box)
            return std::nullopt;
        const QRect frame = box->frameGeometry();
        const QPoint topLeft = widget(form)->mapFromGlobal(frame.topLeft());
        return TRect{topLeft.x(), topLeft.y(), frame.width(), frame.height()};
    }

    Selection selection(const TControl& control) override
    {
        auto* edit = qobject_cast<QLineEdit*>(widget(control));
        if (!edit->hasSelectedText())
            return {edit->cursorPosition(), 0};
        return {edit->selectionStart(), static_cast<int>(edit->selectedText().size())};
    }

    void step(const std::function<void()>& input, const std::function<void()>& insideBox) override
    {
        // The box runs its own loop inside the input; the poll runs there.
        QMessageBox* before = shownBox();
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QMessageBox* box = shownBox();
            if (!box || box == before)
                return;
            poll.stop();
            // Up, a box has the keyboard, on its OK: Qt's headless platform
            // activates it a moment later.
            (void)QTest::qWaitFor([box] { return box->isActiveWindow() && box->focusWidget(); }, 2000);
            insideBox();
        });
        poll.start();
        input();
        poll.stop();
        if (!before)
            activateAfterBoxes();
    }

    // Under a headless Wayland compositor, as the tests run there: no seat,
    // and the compositor, not the program, decides which window is active.
    bool offers(Facility) const override { return QGuiApplication::platformName() != QLatin1String("wayland"); }

    Conventions conventions() const override
    {
        Conventions qt;
        qt.upDownIgnored = true;
        qt.wordsOfItsOwn = true; // Unicode's word boundaries
        return qt;
    }

private:
    // The window last shown, until it is gone with its form.
    QPointer<QWidget> shown_;

    // A desktop gives the window back its activation once the boxes over
    // it have gone; Qt's headless platform leaves no window active.
    void activateAfterBoxes()
    {
        if (!QGuiApplication::focusWindow() && shown_) {
            shown_->activateWindow();
            (void)QTest::qWaitForWindowActive(shown_.data());
        }
    }

    static QMessageBox* shownBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box && box->isVisible() ? box : nullptr;
    }

    // A box that is up has the keyboard, active or not.
    static QWindow* keyboardWindow(TForm& form)
    {
        if (QMessageBox* box = shownBox())
            return box->windowHandle();
        QWindow* window = QGuiApplication::focusWindow();
        return window ? window : widget(form)->windowHandle();
    }

    static void sendKey(TForm& form, Key key, unsigned modifiers, bool down, bool autoRepeat)
    {
        const Qt::Key code = qtKey(key);
        const Qt::KeyboardModifiers held = qtModifiers(modifiers);
        QString typed;
        if (const char ascii = QTest::keyToAscii(code); ascii && !(held & Qt::AltModifier)) {
            // As the window system spells what a key types: Ctrl+letter its
            // control character, Shift a capital.
            if (held & Qt::ControlModifier)
                typed = ascii >= 'a' && ascii <= 'z' ? QString(QChar(ascii - 'a' + 1)) : QString();
            else
                typed = QString(QChar(held & Qt::ShiftModifier ? QChar(ascii).toUpper() : QChar(ascii)));
        }
        // Into a box straight to its focused button: through the box's window
        // Qt's headless platform does not press it.
        if (QMessageBox* box = shownBox())
            QTest::simulateEvent(box->focusWidget() ? box->focusWidget() : box, down, code, held, typed, autoRepeat);
        else
            QTest::simulateEvent(keyboardWindow(form), down, code, held, typed, autoRepeat);
        QApplication::processEvents();
    }

    static Box read(QMessageBox& box)
    {
        Box found;
        found.title = utf8(box.windowTitle());
        found.text = utf8(box.text());
        // Only a critical icon counts as an error; warnings, questions and information all become
        // Other.
        found.icon = box.icon() == QMessageBox::NoIcon     ? Box::Icon::None
                     : box.icon() == QMessageBox::Critical ? Box::Icon::Error
                                                           : Box::Icon::Other;
        // Button captions carry their accelerator as an ampersand, so "&OK" is recorded as "OK".
        // The text is a copy, and the button keeps its own.
        for (QAbstractButton* button : box.buttons())
            found.buttons.push_back(utf8(button->text().remove('&')));
        return found;
    }
};

} // namespace

Driver& theDriver()
{
    // Created at the first call and shared by every later one.
    static QtDriver driver;
    return driver;
}

} // namespace driver
