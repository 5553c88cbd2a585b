// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Window tests that look behind the layer at Qt's own widgets.

#include "scenario/Scenario.h"

#include "vcl/qt/QtPeers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Readable in gtest's messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline QString qs(const char8_t* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

template <typename Widget = QWidget>
Widget* qt(const TControl& control)
{
    return qobject_cast<Widget*>(vcl::qt::WidgetOf(control));
}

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
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}
