// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtScenario.h"

#include <QScreen>
#include <QWindow>

namespace {

// Where the window's frame, title bar included, goes on the screens the
// suite runs on (see the CTest entries). Designed at 196,224; the whole
// frame inside the work area where it fits, moved as little as it must;
// along a side where it cannot fit, at the work area's edge.
struct Screen {
    const char* name;
    QSize available; // in the screen's logical pixels
    bool framedByAWindowManager;
    QPoint frameAt;
};

const Screen screens[] = {
    // Qt's offscreen platform: a frame of 2 pixels, 1 at scale 2.
    {"offscreen default", {800, 800}, false, {147, 224}},
    {"offscreen default at 2", {400, 400}, false, {0, 0}},
    {"projector", {800, 600}, false, {147, 130}},
    {"laptop at 1.25", {1093, 614}, false, {196, 144}},
    {"office", {1280, 1024}, false, {196, 224}},
    {"full HD at 2", {960, 540}, false, {196, 72}},
    {"netbook", {640, 480}, false, {0, 10}},
    // openbox with Debian's default theme: a frame of 651×487 at scale 1;
    // at 1.5 its title bar keeps its height in the screen's pixels (651×480).
    {"openbox, office", {1280, 1024}, true, {196, 224}},
    {"openbox, netbook", {640, 480}, true, {0, 0}},
    {"openbox, laptop at 1.5", {911, 512}, true, {196, 32}},
};

TEST_F(Scenario, TheWindowOpensOnTheScreen)
{
    QWidget* window = qt(*form);
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const bool managed = QGuiApplication::platformName() == QLatin1String("xcb");
    SCOPED_TRACE(QString("screen %1x%2, frame %3x%4 at %5,%6")
                     .arg(available.width()).arg(available.height()).arg(frame.width()).arg(frame.height())
                     .arg(frame.x()).arg(frame.y()).toStdString());
    const Screen* expected = nullptr;
    for (const Screen& screen : screens) {
        if (screen.available == available.size() && screen.framedByAWindowManager == managed)
            expected = &screen;
    }
    ASSERT_NE(expected, nullptr) << "no figures for this screen";
    SCOPED_TRACE(expected->name);
    EXPECT_EQ(frame.topLeft(), expected->frameAt);
    if (frame.width() <= available.width() && frame.height() <= available.height()) {
        EXPECT_TRUE(available.contains(frame)) << "part of the window is off the screen";
    }
}

} // namespace
