// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ends a benchmark driver once the window system has its first painted
// frame: the moment is printed as CLOCK_MONOTONIC nanoseconds on standard
// output, and the process ends at once (tearing down is not part of
// starting up).

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <unistd.h>

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The paint of the window runs its children's and the flush in the
        // same pass; the queued call runs once that pass is over. The flush
        // only queues the frame for the X server: a round trip after it
        // returns once the server has drawn it.
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    QGuiApplication::sync();
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                    std::fflush(stdout);
                    _exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};
