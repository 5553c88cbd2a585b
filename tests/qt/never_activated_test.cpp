// SPDX-License-Identifier: GPL-3.0-or-later
// An X session without a window manager (a kiosk) activates no window by
// itself: the pupil's first click goes to a window that has never been
// active, and the focus rule must hold there too.
#include "QtScenario.h"

namespace {

class NeverActivated : public Scenario {
protected:
    void showWindow() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs X without a window manager";
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(qt(*form)));
        // A window manager would activate it within moments: give one the
        // chance, every event handled, before deciding there is none.
        ASSERT_FALSE(QTest::qWaitFor([&] { return qt(*form)->isActiveWindow(); }, 500))
            << "a window manager activated the window";
    }
};

TEST_F(NeverActivated, NewHiddenByItsClickHandsTheFocusOnAtOnce)
{
    QTest::mouseClick(qt(*form->Button2), Qt::LeftButton);
    ASSERT_EQ(text(*form->Label6), "1)");
    // The focus the window will have when it is activated: bits are given,
    // so the bytes field.
    EXPECT_EQ(qt(*form)->focusWidget(), qt(*form->Edit2));

    qt(*form)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(qt(*form)));
    EXPECT_EQ(QApplication::focusWidget(), qt(*form->Edit2));
}

} // namespace
