// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/qt/QtPeers.h"
#include "vcl/qt/QtText.h"
#include "vcl/Placement.h"
#include "vcl/Boxes.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vcl::qt {

namespace {

std::unique_ptr<QApplication> application;

// While the window system starts, its complaints are held back: if it
// cannot open a display, one plain line says so instead of a toolkit abort.
std::vector<std::pair<QtMsgType, std::string>> heldBack;

void startupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        const auto said = [](const char* words) {
            return std::any_of(heldBack.begin(), heldBack.end(),
                               [words](const auto& held) { return held.second.find(words) != std::string::npos; });
        };
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        const char* name = Application->Identity().Name;
        const THeadlessAdvice& advice = Application->HeadlessAdvice();
        if (said("Could not find the Qt platform plugin"))
        {
            const std::string system = platform.isEmpty() ? "xcb" : platform.toStdString();
            const std::string hint = advice.WindowSystemHint ? advice.WindowSystemHint(system) : "";
            std::fprintf(stderr, "%s: the window system \"%s\" is not installed%s\n", name, system.c_str(),
                         hint.empty() ? "" : (" (" + hint + ")").c_str());
        }
        else if (said("connect to display") ||
                 (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
            std::fprintf(stderr, "%s: cannot open a display to show the window; start it from a desktop session, "
                                 "or without one under a virtual display: %s\n",
                         name, (advice.Command ? advice.Command() : "xvfb-run -a " + std::string(name)).c_str());
        else
            std::fprintf(stderr, "%s: the window system could not start: %s\n", name,
                         message.section('\n', 0, 0).toLocal8Bit().constData());
        std::_Exit(1);
    }
    // Outside a desktop session Qt falls back to a runtime folder of its
    // own, which serves a program that keeps nothing there; said on every
    // such start, it reads as trouble.
    if (message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    heldBack.emplace_back(type, message.toStdString());
}

// The program's icon as it gives it: plain pixels, so that showing it loads
// no image decoder.
QIcon mainIcon()
{
    QIcon icon;
    for (const TIconPicture& picture : Application->Icon()) {
        const QImage image(reinterpret_cast<const uchar*>(picture.Argb), picture.Size, picture.Size,
                           qsizetype{picture.Size} * 4, QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// Every key that comes up, whichever window has the keyboard, the layer is
// told of; a held key's repeats come up as repeats, and are not.
class KeyReleases : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat())
                KeyUp(NamedKey(key->key()));
        }
        return QObject::eventFilter(watched, event);
    }
};

// Screen readers announce the program by its title, not by the name of
// its file.
class TitledApplication : public QAccessibleApplication {
public:
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && !QGuiApplication::applicationDisplayName().isEmpty())
            return QGuiApplication::applicationDisplayName();
        return QAccessibleApplication::text(kind);
    }
};

class Form : public QWidget {
public:
    Form()
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint)
    {
    }

    // Where the frame's top left was designed to go.
    void SetDesignedPlace(QPoint place)
    {
        designed_ = place;
        move(place);
    }

    void Show()
    {
        keepOnScreen();
        show();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // A fixed dialog frame is never maximised, whatever a compositor's
        // own title bar offers: the window stays as designed.
        static constexpr Qt::WindowStates refused = Qt::WindowMaximized | Qt::WindowFullScreen;
        if (event->type() == QEvent::WindowStateChange && (windowState() & refused)) {
            QMetaObject::invokeMethod(
                this, [this] { setWindowState(windowState() & ~refused); }, Qt::QueuedConnection);
        }
    }

    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        // Once a window manager has framed the window, its frame is known:
        // placed anew by it, once; after that the window's place is the
        // pupil's.
        const bool moved = event->type() == QEvent::Show || event->type() == QEvent::Move ||
                           event->type() == QEvent::Resize;
        if (moved && !framed_ && isVisible() && windowHandle() && !windowHandle()->frameMargins().isNull()) {
            framed_ = true;
            keepOnScreen();
        }
        return handled;
    }

private:
    void keepOnScreen()
    {
        const QScreen* shown = QGuiApplication::screenAt(designed_ + QPoint(1, 1));
        if (!shown)
            shown = screen();
        const QRect available = shown->availableGeometry();
        // Before a window manager has framed the window its frame is
        // unknown; room is kept for a title bar and borders as they come.
        // The window is placed before it is created: a move after that and
        // before the frame is known would place its content, and the title
        // bar would go above the screen.
        const QMargins frame = framed_ ? windowHandle()->frameMargins() : QMargins(8, 40, 8, 8);
        const QSize outer = size().grownBy(frame);
        const TRect placed = PlacedOnWorkArea({designed_.x(), designed_.y(), outer.width(), outer.height()},
                                              {available.x(), available.y(), available.width(), available.height()});
        if (pos() != QPoint(placed.Left, placed.Top))
            move(placed.Left, placed.Top);
    }

    QPoint designed_;
    bool framed_ = false;
};

class QtFormPeer : public WidgetPeer<FormPeer, Form> {
public:
    // The window keeps its designed light look on a dark desktop too; its
    // message boxes follow the desktop.
    QtFormPeer() : WidgetPeer(new Form) { Widget()->setPalette(ClassicPalette()); }

    std::unique_ptr<LabelPeer> CreateLabel(TLabel&) override { return CreateLabelPeer(Typed()); }
    std::unique_ptr<EditPeer> CreateEdit(TEdit& edit) override { return CreateEditPeer(edit, Typed()); }
    std::unique_ptr<ButtonPeer> CreateButton(TButton& button) override { return CreateButtonPeer(button, Typed()); }

    void SetCaption(const AnsiString& caption) override { Widget()->setWindowTitle(ToQString(caption)); }
    void SetPlaceAndClientSize(int left, int top, int clientWidth, int clientHeight) override
    {
        Typed().SetDesignedPlace(QPoint(left, top));
        Widget()->setFixedSize(clientWidth, clientHeight);
    }
    void SetColor(TColor color) override { SetPaletteColor(QPalette::Window, color); }
    void SetTabOrder(const std::vector<ControlPeer*>& chain) override
    {
        QWidget* previous = nullptr;
        for (ControlPeer* peer : chain) {
            QWidget* widget = WidgetOf(*peer);
            if (previous && widget)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
    void Show() override { Typed().Show(); }
};

// The text of a message box. A QLabel breaks lines only between words and
// lets a longer word run off the box's edge; this one breaks such a word
// anywhere. Its text stays the message as it is, for screen readers too.
class MessageText : public QLabel {
public:
    MessageText(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true); // sized height for width
    }

    // One line up to a comfortable width, as a box's text is given.
    QSize minimumSizeHint() const override
    {
        const QFontMetrics metrics(font());
        const qreal comfortable = std::min(metrics.averageCharWidth() * 60, screen()->availableGeometry().width() / 2);
        const int width = qCeil(std::min(naturalWidth(), qreal(comfortable)));
        return {width, heightForWidth(width)};
    }
    QSize sizeHint() const override { return minimumSizeHint(); }
    int heightForWidth(int width) const override
    {
        QTextLayout layout;
        return qCeil(layOut(layout, width));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QTextLayout layout;
        layOut(layout, contentsRect().width());
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        layout.draw(&painter, contentsRect().topLeft());
    }

private:
    // The lines at a width; their height.
    qreal layOut(QTextLayout& layout, qreal width) const
    {
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setText(QString(text()).replace('\n', QChar::LineSeparator));
        layout.setFont(font());
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition({0, height});
            height += line.height();
        }
        layout.endLayout();
        return height;
    }
    qreal naturalWidth() const
    {
        QTextLayout layout;
        layOut(layout, std::numeric_limits<int>::max() / 4);
        qreal widest = 0;
        for (int i = 0; i < layout.lineCount(); ++i)
            widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
        return widest;
    }
};

// The platform's message box: its text is plain text whatever it holds,
// long words break anywhere instead of running off the edge, and the box is
// wide enough for its caption in a window manager's title bar.
class MessageBox : public QMessageBox {
public:
    MessageBox(Icon icon, const QString& title, const QString& text)
        : QMessageBox(icon, title, QString(), Ok, owner())
    {
        setTextFormat(Qt::PlainText);
        setText(text);
        // The box's own label keeps the text, which is the box's, out of
        // sight and out of a screen reader's way; its place goes to one that
        // breaks long words.
        auto* grid = qobject_cast<QGridLayout*>(layout());
        auto* own = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!grid || !own)
            return;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(own), &row, &column, &rows, &columns);
        grid->removeWidget(own);
        own->hide();
        own->setParent(nullptr);
        ownText_.reset(own);
        auto* shown = new MessageText(text, this);
        shown->setContentsMargins(own->contentsMargins());
        grid->addWidget(shown, row, column, rows, columns);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // sizes the box to its text
        fitCaption();
        // Centred on the screen where the window system lets a program place
        // its windows; elsewhere the compositor places it over the window it
        // belongs to.
        const QRect work = screen()->availableGeometry();
        const QRect frame = frameGeometry();
        const TRect placed = CentredOnWorkArea(frame.width(), frame.height(),
                                               {work.x(), work.y(), work.width(), work.height()});
        move(placed.Left, placed.Top);
        // Its keys come to its OK, or to it.
        installEventFilter(this);
        button(Ok)->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Which keys a box answers (a held key's repeats, keys with Alt) is
        // the layer's to say.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool alt = key->modifiers() & Qt::AltModifier;
            // A key comes to OK, and what OK leaves goes on to the box: it
            // went down on the box once.
            QWidget* focus = QApplication::focusWidget();
            const bool arriving = watched == focus || !isAncestorOf(focus);
            if (event->type() == QEvent::KeyPress
                    ? arriving && !KeyDownOnBox(NamedKey(key->key()), key->isAutoRepeat(), alt)
                    : key->isAutoRepeat() || alt) // the release of a key it did not take
                return true;
        }
        return QMessageBox::eventFilter(watched, event);
    }

    bool event(QEvent* event) override
    {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest) // Qt sizes the box anew
            fitCaption();
        return handled;
    }

private:
    // The window the box belongs to: the active one, or where no window is
    // active yet the program's shown window.
    static QWidget* owner()
    {
        if (QWidget* active = QApplication::activeWindow())
            return active;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (dynamic_cast<Form*>(window) && window->isVisible())
                return window;
        }
        return nullptr;
    }

    std::unique_ptr<QLabel> ownText_;

    void fitCaption()
    {
        // Title bars draw bold, often larger, beside a menu and three buttons.
        QFont titleFont = font();
        titleFont.setBold(true);
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
        const int room = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 4 * 32;
        if (width() < room)
            setFixedWidth(std::min(room, screen()->availableGeometry().width()));
    }
};

// The main window is a frame to a screen reader, as every program's is.
QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (object == qApp)
        return new TitledApplication;
    if (auto* form = dynamic_cast<Form*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

} // namespace vcl::qt

namespace vcl {

std::unique_ptr<FormPeer> CreateFormPeer() { return std::make_unique<qt::QtFormPeer>(); }

void StartWindowSystem()
{
    using namespace qt;
    if (application)
        return;
    // The program takes no arguments; the window system gets none either.
    static int argc = 1;
    static char platformOption[] = "-platform";
    static char xcb[] = "xcb";
    static std::string name = Application->Identity().Name;
    static char* argv[] = {name.data(), nullptr, nullptr, nullptr};
    argc = 1;
    // On a Wayland desktop Qt draws the title bar itself, with minimise and
    // maximise buttons whatever the window asks for (and GNOME ends a
    // program whose fixed window is maximised). The desktop's X server
    // frames the window as designed and lets the program centre its boxes,
    // so the window goes there unless the platform was chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qgetenv("XDG_SESSION_TYPE") == "wayland" &&
        !qEnvironmentVariableIsEmpty("DISPLAY")) {
        argv[1] = platformOption;
        argv[2] = xcb;
        argc = 3;
    }

    const QtMessageHandler previous = qInstallMessageHandler(startupMessageHandler);
    application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const auto& [type, message] : heldBack)
        previous(type, QMessageLogContext(), QString::fromStdString(message));
    heldBack.clear();
    application->installEventFilter(new KeyReleases(application.get()));

    static const bool accessible = (QAccessible::installFactory(accessibleFor), StartAccessibility(), true);
    (void)accessible;
    // Lets the desktop match the windows with the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(Application->Identity().DesktopId));
    QApplication::setWindowIcon(mainIcon());
}

void SetApplicationTitle(const AnsiString& title) { QGuiApplication::setApplicationDisplayName(ToQString(title)); }

int RunMessageLoop(TForm& mainForm)
{
    mainForm.Show();
    return QApplication::exec();
}

void StopWindowSystem() { qt::application.reset(); }

BoxState ShowMessageBox(const AnsiString& title, const AnsiString& text, MessageKind kind)
{
    const auto icon = kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    qt::MessageBox box(icon, ToQString(title), ToQString(text));
    box.exec();
    return BoxState::Closed;
}

} // namespace vcl
