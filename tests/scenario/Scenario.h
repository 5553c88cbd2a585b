// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "driver/Driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// UTF-8 literals as plain strings, to compare with what the driver reads.
inline std::string u8s(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A fresh window as the program opens it, its test started, the draws
// fixed (3 megabytes unless a test says otherwise).
class Scenario : public ::testing::Test {
protected:
    driver::Driver& ui = driver::theDriver();
    std::unique_ptr<TForm_talvex> form;

    void SetUp() override
    {
        Application->SetTitle(u8"Тальвекс");
        QuizState = quiz::State();
        quiz::startUp(QuizState);
        fixDraws({2});
        form = std::make_unique<TForm_talvex>();
        Form_talvex = form.get();
        showWindow();
    }
    // Shown and active, as the program opens it.
    virtual void showWindow() { ui.show(*form); }
    void TearDown() override
    {
        Form_talvex = nullptr;
        form.reset();
    }

    void fixDraws(std::vector<int> draws)
    {
        QuizState.draw = [draws, next = std::size_t{0}]() mutable { return draws.at(next++ % draws.size()); };
    }

    // Question 1 of 3 megabytes with the bytes and the megabytes answered
    // right; the kilobytes are left for the test.
    void answerAllButTheKilobytes()
    {
        ui.click(*form->Button2);
        ui.type(field(1), "3145728");
        ui.type(field(3), "3");
    }

    TEdit& field(std::size_t row) const { return *form->answerField(row); }
    TLabel& unitLabel(std::size_t row) const { return *form->unitLabel(row); }
    std::string text(const TControl& control) const { return ui.text(control); }
};
