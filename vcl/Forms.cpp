#include "vcl/Forms.h"

#include "vcl/QtText.h"
#include "rtl/SysUtils.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

TApplication theApplication;

char programName[] = "talvex";

// While the window system starts, its complaints are held back: if it
// cannot open a display, one plain line says so instead of a toolkit abort.
bool starting = false;
std::vector<std::pair<QtMsgType, std::string>> heldBack;
QtMessageHandler defaultHandler = nullptr;

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!starting) {
        defaultHandler(type, context, message);
        return;
    }
    if (type == QtFatalMsg) {
        const bool noDisplay = std::any_of(heldBack.begin(), heldBack.end(), [](const auto& held) {
            return held.second.find("connect to display") != std::string::npos;
        });
        if (noDisplay || (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
            std::fprintf(stderr, "%s: cannot open a display to show the window; start it from a desktop session, "
                                 "or without one under a virtual display: xvfb-run %s\n", programName, programName);
        else
            std::fprintf(stderr, "%s: the window system could not start: %s\n", programName,
                         message.section('\n', 0, 0).toLocal8Bit().constData());
        std::_Exit(1);
    }
    heldBack.emplace_back(type, message.toStdString());
}

std::span<const TIconPicture>& mainIcon()
{
    static std::span<const TIconPicture> pictures;
    return pictures;
}

} // namespace

bool RegisterMainIcon(std::span<const TIconPicture> pictures)
{
    mainIcon() = pictures;
    return true;
}

TApplication* Application = &theApplication;

TForm::TForm() : TControl<QWidget>(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
}

void TForm::SetCaption(const AnsiString& caption)
{
    setWindowTitle(ToQString(caption));
}

void TForm::SetClientBounds(int left, int top, int clientWidth, int clientHeight)
{
    move(left, top);
    setFixedSize(clientWidth, clientHeight);
}

void TForm::SetColor(TColor color) { SetPaletteColor(QPalette::Window, color); }

void TForm::ApplyTabOrder()
{
    std::vector<QWidget*> chain;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->focusPolicy() & Qt::TabFocus)
            chain.push_back(child);
    }
    auto orderOf = [](QWidget* widget) { return widget->property("TabOrder").toInt(); };
    std::stable_sort(chain.begin(), chain.end(), [&](QWidget* a, QWidget* b) { return orderOf(a) < orderOf(b); });
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TApplication::Initialize()
{
    if (qt_)
        return;
    // The program takes no arguments; the window system gets none either.
    static int argc = 1;
    static char* argv[] = {programName, nullptr};

    defaultHandler = qInstallMessageHandler(startupMessageHandler);
    starting = true;
    qt_ = std::make_unique<QApplication>(argc, argv);
    starting = false;
    for (const auto& [type, message] : heldBack)
        defaultHandler(type, QMessageLogContext(), QString::fromStdString(message));
    heldBack.clear();

    if (!mainIcon().empty()) {
        QIcon icon;
        for (const TIconPicture& picture : mainIcon()) {
            const QImage image(reinterpret_cast<const uchar*>(picture.Argb), picture.Size, picture.Size,
                               qsizetype{picture.Size} * 4, QImage::Format_ARGB32);
            icon.addPixmap(QPixmap::fromImage(image));
        }
        QApplication::setWindowIcon(icon);
    }
}

void TApplication::SetTitle(const AnsiString& title)
{
    title_ = title;
}

void TApplication::AddForm(std::unique_ptr<TForm> form) { forms_.push_back(std::move(form)); }

int TApplication::Run()
{
    if (TForm* main = MainForm())
        main->show();
    const int code = QApplication::exec();
    Terminate();
    return code;
}

void TApplication::Terminate()
{
    forms_.clear();
    qt_.reset();
}

TApplication::~TApplication()
{
    // Too late to shut the toolkit down cleanly once its own statics are
    // going: leave it to the process's end.
    (void)qt_.release();
}

void TApplication::HandleException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const Exception& exception) {
        ShowException(exception.Message());
    } catch (const std::exception& exception) {
        ShowException(AnsiString(std::u8string_view(reinterpret_cast<const char8_t*>(exception.what()))));
    } catch (...) {
        ShowException(u8"Unknown error");
    }
}

void TApplication::ShowException(const AnsiString& message)
{
    AnsiString text = message;
    if (!text.IsEmpty() && static_cast<unsigned char>(text.Bytes().back()) > '.')
        text += u8".";
    QMessageBox box(QMessageBox::Critical, ToQString(title_), ToQString(ShortenedForDisplay(text)), QMessageBox::Ok);
    box.exec();
}

AnsiString ShortenedForDisplay(const AnsiString& text)
{
    // A message quoting a huge pasted text would take the toolkit seconds to
    // lay out and could never be read; its start and its end say enough.
    constexpr std::size_t keep = 150;
    if (text.Length() <= 2 * keep + 1)
        return text;
    const std::string& bytes = text.Bytes();
    return AnsiString::FromBytes(bytes.substr(0, keep)) + u8"…" +
           AnsiString::FromBytes(bytes.substr(bytes.size() - keep));
}
