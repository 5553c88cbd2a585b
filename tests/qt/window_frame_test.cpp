// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtScenario.h"

#include <QProcess>
#include <QRegularExpression>
#include <QWindow>

namespace {

// What a window's X properties say, as xprop prints them; empty where the
// window has none (no X server) or no window manager has managed it yet.
QString windowProperties(QWidget* window)
{
    QElapsedTimer waited;
    waited.start();
    do {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                              QStringLiteral("_MOTIF_WM_HINTS"), QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
        xprop.waitForFinished(2000);
        const QString said = QString::fromLatin1(xprop.readAllStandardOutput());
        if (said.contains(QLatin1String("_NET_WM_ACTION_")))
            return said;
        QTest::qWait(50);
    } while (waited.elapsed() < 3000);
    return {};
}

// A frame that asks for minimise or maximise, described; empty when it
// asks for neither.
QString minimiseOrMaximise(const QString& properties)
{
    QStringList wrong;
    // Motif's hints: flags, then the functions and the decorations asked for.
    const QRegularExpressionMatch motif =
        QRegularExpression(QStringLiteral("_MOTIF_WM_HINTS\\S* = (\\w+), (\\w+), (\\w+)")).match(properties);
    if (!motif.hasMatch())
        return QStringLiteral("no Motif hints: ") + properties;
    const auto bits = [&](int field) { return motif.captured(field).toUInt(nullptr, 0); };
    constexpr unsigned functionsAndDecorations = 0x1 | 0x2, all = 0x1;
    constexpr unsigned minimiseFunction = 0x8, maximiseFunction = 0x10, closeFunction = 0x20;
    constexpr unsigned minimiseBox = 0x20, maximiseBox = 0x40;
    if ((bits(1) & functionsAndDecorations) != functionsAndDecorations)
        wrong << QStringLiteral("leaves its functions or decorations to the window manager");
    if (bits(2) & (all | minimiseFunction | maximiseFunction) || !(bits(2) & closeFunction))
        wrong << QStringLiteral("functions %1").arg(bits(2), 0, 16);
    if (bits(3) & (all | minimiseBox | maximiseBox))
        wrong << QStringLiteral("decorations %1").arg(bits(3), 0, 16);
    return wrong.join(QStringLiteral(", "));
}

// What of minimising and maximising a window manager grants a frame.
QString granted(const QString& properties)
{
    QStringList found;
    for (const auto& match : QRegularExpression(QStringLiteral("_NET_WM_ACTION_(MINIMIZE|MAXIMIZE_\\w+)"))
                                 .globalMatch(properties))
        found << match.captured(1);
    return found.join(' ');
}

// The window's properties and an open box's, under the window manager
// that runs; skipped where none does.
class Framed : public Scenario {
protected:
    QString window, box;
    void SetUp() override
    {
        Scenario::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no window manager frames the windows on " << QGuiApplication::platformName().toStdString();
        window = windowProperties(qt(*form));
        if (window.isEmpty())
            GTEST_SKIP() << "no window manager manages the window";
        ui.click(*form->Button2);
        ASSERT_TRUE(withOpenBox([&] { ui.click(*form->Button1); },
                                [&](QMessageBox& shown) { box = windowProperties(&shown); }));
    }
};

// A fixed dialog frame on every window system: a request to maximise it
// (a title-bar button some compositors draw regardless) or to make it full
// screen leaves it as it was, and the program goes on.
TEST_F(Scenario, TheWindowCannotBeMaximised)
{
    if (!ui.offers(driver::Facility::Maximising))
        GTEST_SKIP() << "the compositor may end a program asked to maximise a fixed window";
    QWidget* window = qt(*form);
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        SCOPED_TRACE(state);
        window->windowHandle()->setWindowState(state);
        QTest::qWait(200);
        EXPECT_FALSE(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        EXPECT_EQ(window->size(), QSize(649, 466));
    }
    // Still working.
    ui.click(*form->Button2);
    EXPECT_EQ(text(*form->Label6), "1)");
}

TEST_F(Scenario, MessageBoxesBelongToTheWindow)
{
    // So that a compositor that places windows itself puts the box over the
    // window, not in a corner of the screen.
    QWindow* parent = nullptr;
    ui.click(*form->Button2);
    ASSERT_TRUE(withOpenBox([&] { ui.click(*form->Button1); },
                            [&](QMessageBox& box) { parent = box.windowHandle()->transientParent(); }));
    EXPECT_EQ(parent, qt(*form)->windowHandle());
}

// Under a window manager neither the window nor a box asks to be
// minimised or maximised: a dialog frame with a close box, as designed.
TEST_F(Framed, FramesAskForNeitherMinimiseNorMaximise)
{
    EXPECT_EQ(minimiseOrMaximise(window), QString());
    EXPECT_EQ(minimiseOrMaximise(box), QString());
    // However a window manager treats what is asked, a fixed frame is
    // never maximised.
    EXPECT_EQ(granted(window).contains(QLatin1String("MAXIMIZE")), false) << granted(window).toStdString();
}

// And a window manager that draws its buttons as asked (IceWM; openbox
// keeps an iconify box on every window whatever a program asks, and then
// draws the greyed maximise box beside it) grants neither.
TEST_F(Framed, FramesHaveNeitherMinimiseNorMaximise)
{
    EXPECT_EQ(granted(window), QString());
    EXPECT_EQ(granted(box), QString());
}

} // namespace
