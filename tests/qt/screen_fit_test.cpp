// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtScenario.h"

#include <QScreen>

namespace {

// Run on screens of several sizes and scales (see the CTest entries); on
// each the pupil must be able to reach the whole window.
TEST_F(Scenario, TheWindowOpensOnTheScreen)
{
    QWidget* window = qt(*form);
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QPoint designed(196, 224);
    SCOPED_TRACE(QString("screen %1x%2, window at %3,%4")
                     .arg(available.width()).arg(available.height()).arg(frame.x()).arg(frame.y()).toStdString());

    // How far the window must move at least, and may move at most: room is
    // kept for the frame a window manager may add, borders of 8 pixels and a
    // title bar of 40.
    const auto needed = [](int at, int size, int first, int room) {
        return size > room ? first - at : std::clamp(at, first, first + room - size) - at;
    };
    const QPoint least(needed(designed.x(), frame.width(), available.left(), available.width()),
                       needed(designed.y(), frame.height(), available.top(), available.height()));
    const QPoint most(needed(designed.x(), frame.width() + 16, available.left(), available.width()),
                      needed(designed.y(), frame.height() + 48, available.top(), available.height()));
    const QPoint moved = frame.topLeft() - designed;
    for (const auto& [axis, by, low, high] : {std::tuple{"x", moved.x(), least.x(), most.x()},
                                              std::tuple{"y", moved.y(), least.y(), most.y()}}) {
        EXPECT_LE(std::abs(by), std::max(std::abs(low), std::abs(high))) << "moved too far along " << axis;
        EXPECT_GE(std::abs(by), std::abs(low)) << "not moved far enough along " << axis;
    }

    if (frame.width() <= available.width() && frame.height() <= available.height()) {
        EXPECT_TRUE(available.contains(frame)) << "part of the window is off the screen";
    } else {
        // Too big for the screen: the title bar and the top left stay on it.
        EXPECT_TRUE(available.contains(frame.topLeft()));
    }
}

} // namespace
