// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtScenario.h"

#include <QInputMethodEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QWindow>

namespace {

TEST_F(Scenario, TheWindowShowsTheProgramsIcon)
{
    const QList<QSize> iconSizes = qt(*form)->windowIcon().availableSizes();
    for (int size : {16, 32, 48, 64})
        EXPECT_TRUE(iconSizes.contains(QSize(size, size))) << "no " << size << " px window icon";
}

TEST_F(Scenario, InputMethodTextIsFilteredAndNothingIsDropped)
{
    ui.click(*form->Button2);
    QLineEdit* edit = qt<QLineEdit>(field(2));
    QInputMethodEvent commit;
    commit.setCommitString(qs(u8"4.2x"));
    QApplication::sendEvent(edit, &commit);
    EXPECT_EQ(edit->text(), "4,2");
}

// Text dragged from another program and dropped on a field would pass no
// filter: the field takes none.
TEST_F(Scenario, TextDroppedOnAFieldIsNotTaken)
{
    ui.click(*form->Button2);
    QLineEdit* edit = qt<QLineEdit>(field(2));
    QWidget* window = qt(*form);
    // Through the window, as the window system delivers a drag.
    const QPoint at = edit->mapTo(window, edit->rect().center());
    QMimeData dragged;
    dragged.setText("999");
    QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &move);
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &drop);
    EXPECT_EQ(edit->text(), "");
}

TEST_F(Scenario, AnInputMethodCommitTheFilterRefusesChangesNothing)
{
    ui.click(*form->Button2);
    QLineEdit* edit = qt<QLineEdit>(field(2));
    // Each commit replaces the character before the caret of "12".
    const std::pair<const char8_t*, const char*> commits[] = {
        {u8"x", "12"}, {u8"ф", "12"}, {u8"x-", "12"}, {u8"5", "15"}, {u8"x5", "15"},
    };
    for (const auto& [committed, left] : commits) {
        SCOPED_TRACE(left);
        // setText leaves the caret at the end, so the character to be replaced is the 2.
        edit->setText("12");
        QInputMethodEvent commit;
        // Start -1 and length 1 select that character: "5" turns "12" into "15", and "x5" does too
        // once the x is filtered out. With "x" nothing is left to insert, and the 2 must not be
        // deleted either.
        commit.setCommitString(qs(committed), -1, 1);
        QApplication::sendEvent(edit, &commit);
        EXPECT_EQ(edit->text(), left);
    }
}

TEST_F(Scenario, TheFieldsMenuSpeaksRussianAndOffersNoDeadShortcuts)
{
    ui.click(*form->Button2);
    // A right click, as the window system delivers it.
    QLineEdit* edit = qt<QLineEdit>(field(0));
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &click);
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QStringList items;
    // Qt puts an item's shortcut after a tab in its text, so the tab is kept for the last check;
    // only the mnemonic ampersand is removed.
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            items << action->text().remove('&');
    }
    // The texts are copied by now, so the popup can close before the checks.
    menu->close();
    EXPECT_TRUE(items.contains(qs(u8"Вставить"))) << items.join(", ").toStdString();
    EXPECT_FALSE(items.contains("Paste"));
    // The shortcuts the filter drops are not offered.
    for (const QString& item : items)
        EXPECT_FALSE(item.contains('\t')) << item.toStdString();
}

} // namespace
