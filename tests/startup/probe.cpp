// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the program's own main block (Project_talvex.cpp) to watch its
// start-up from inside: when the window system starts and when the main
// window is first shown, it prints what the program has set up by then,
// then closes the window, which ends the program as the pupil's close box
// would.

#include "Unit_talvex.h"
#include "rtl/Random.h"
#include "vcl/qt/QtPeers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

void report(const char* moment)
{
    std::printf("%s: question %d, tally %d, form %s, draws", moment, QuizState.questionNumber, QuizState.tally,
                Form_talvex ? "created" : "none");
    // Draws straight from the generator: seeded from the clock, they differ
    // from run to run.
    for (int i = 0; i < 4; ++i)
        std::printf(" %d", Random(1000000));
    std::printf("\n");
}

class FirstShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Show && window && window->isWindow() && !shown_) {
            shown_ = true;
            std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
            std::printf("title: %s\n", qPrintable(QGuiApplication::applicationDisplayName()));
            std::printf("window: %s\n", qPrintable(window->windowTitle()));
            std::printf("main form shown: %s\n",
                        Form_talvex && window == vcl::qt::WidgetOf(*Form_talvex) ? "yes" : "no");
            std::fflush(stdout);
            QTimer::singleShot(0, window, &QWidget::close);
        }
        return false;
    }

private:
    bool shown_ = false;
};

void started()
{
    report("window system started");
    std::fflush(stdout);
    qApp->installEventFilter(new FirstShow(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(started)
