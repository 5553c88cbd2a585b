// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtScenario.h"

#include <QWindow>

namespace {

// A fixed dialog frame on every window system: a request to maximise it
// (a title-bar button some compositors draw regardless) or to make it full
// screen leaves it as it was, and the program goes on.
TEST_F(Scenario, TheWindowCannotBeMaximised)
{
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

} // namespace
