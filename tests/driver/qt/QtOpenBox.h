// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// Runs an action that opens a message box, hands the open box to `inspect`
// and presses its OK. False when no box opened before the deadline.
template <typename Action, typename Inspect>
bool withOpenBox(Action&& action, Inspect&& inspect, int deadlineMs = 5000)
{
    bool seen = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (clock.elapsed() > deadlineMs)
                poll.stop();
            return;
        }
        poll.stop();
        seen = true;
        inspect(*box);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}
