/*
 * Runs tests against a real form, driven by synthetic mouse and key events, with the quiz state in
 * the global QuizState. Before each test that state is reset and its draws fixed, then the form is
 * built, shown and made active. A click that opens a modal box does not return until the box
 * closes, so such clicks go through expectBox, which answers the box from a timer.
 */
#pragma once

#include "Unit_talvex.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline QString qs(const char8_t* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

// What a modal box showed before the test pressed its OK.
struct SeenBox {
    bool shown = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// A fresh window on the offscreen platform, its test started, the draws
// fixed.
class WindowTest : public ::testing::Test {
protected:
    std::unique_ptr<TForm_talvex> form;

    void SetUp() override
    {
        Application->SetTitle(u8"Тальвекс");
        QuizState = quiz::State();
        quiz::startUp(QuizState);
        // Must follow the reset of QuizState, which would discard the fixed draws. Each draw is
        // now 2, which makes a question of 3 megabytes.
        fixDraws({2});
        form = std::make_unique<TForm_talvex>();
        Form_talvex = form.get();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        // Cleared first, so the global pointer never refers to a destroyed form.
        Form_talvex = nullptr;
        form.reset();
    }

    void fixDraws(std::vector<int> draws)
    {
        QuizState.draw = [draws, next = std::size_t{0}]() mutable { return draws.at(next++ % draws.size()); };
    }

    TEdit* field(int row) const
    {
        TEdit* fields[] = {form->Edit1, form->Edit2, form->Edit3, form->Edit4};
        return fields[row];
    }
    TLabel* unitLabel(int row) const
    {
        // Rows count from 0 but the unit labels start at Label2, so row 2, the kilobytes, is
        // Label4.
        TLabel* labels[] = {form->Label2, form->Label3, form->Label4, form->Label5};
        return labels[row];
    }

    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void type(QWidget* widget, const QString& keys) { QTest::keyClicks(widget, keys); }

    // Runs an action that opens a modal box; reads the box and presses OK.
    SeenBox expectBox(const std::function<void()>& action)
    {
        SeenBox seen;
        // The timer is set before the action because the action blocks in the box's own event
        // loop, and the timer fires there.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.shown = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            for (QAbstractButton* button : box->buttons())
                seen.buttons << button->text().remove('&');
            click(box->button(QMessageBox::Ok));
        });
        action();
        // When no box opened, the timer may still be waiting; it has to fire before the locals it
        // refers to are gone.
        QApplication::processEvents();
        return seen;
    }
};
