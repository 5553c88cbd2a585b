// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quiz/Quiz.h"

#include <array>
#include <tuple>
#include <utility>
#include <vector>

// Records what the rules show, as the pupil would read it.
class FakeWindow : public quiz::Window {
public:
    std::array<bool, 4> enabled{};
    std::array<AnsiString, 4> fields;
    std::array<AnsiString, 4> unitLabels;
    AnsiString questionLabel, gradeLabel, scoreLabel;
    bool newShown = true;
    bool checkShown = false;
    std::vector<AnsiString> messages;
    std::vector<quiz::CheckOutcome> outcomes;

    FakeWindow()
    {
        for (std::size_t row = 0; row < 4; ++row)
            unitLabels[row] = quiz::unitRows[row].caption;
    }

    void enableAnswerField(std::size_t row) override { enabled.at(row) = true; }
    void setAnswerFieldText(std::size_t row, const AnsiString& text) override { fields.at(row) = text; }
    AnsiString answerFieldText(std::size_t row) const override { return fields.at(row); }
    void setUnitLabelText(std::size_t row, const AnsiString& text) override { unitLabels.at(row) = text; }
    void setQuestionLabelText(const AnsiString& text) override { questionLabel = text; }
    void setGradeLabelText(const AnsiString& text) override { gradeLabel = text; }
    void setScoreLabelText(const AnsiString& text) override { scoreLabel = text; }
    void showNewButton(bool shown) override { newShown = shown; }
    void showCheckButton(bool shown) override { checkShown = shown; }
    void showMessage(const AnsiString& text) override { messages.push_back(text); }
    void answersChecked(const quiz::CheckOutcome& outcome) override { outcomes.push_back(outcome); }

    // Replaces all four rows at once, enabled or not, including a value that the question itself
    // put there.
    void type(const std::array<const char8_t*, 4>& texts)
    {
        for (std::size_t row = 0; row < 4; ++row)
            fields[row] = texts[row];
    }
    // Everything a check could change, to compare before and after.
    auto screen() const
    {
        // The tuple holds copies, so a snapshot keeps its values while the window changes. The
        // fields come first, and tests reach them with std::get<0>; messages and enabled are left
        // out.
        return std::tuple(fields, unitLabels, questionLabel, gradeLabel, scoreLabel, newShown, checkShown);
    }
};

// A state whose draws come from a fixed list, in order.
inline quiz::State stateDrawing(std::vector<int> draws)
{
    quiz::State state;
    // Starts over after the last value: {0, 2} gives 0, 2, 0, 2. The list must not be empty, as
    // its size is the divisor.
    state.draw = [draws, next = std::size_t{0}]() mutable { return draws.at(next++ % draws.size()); };
    return state;
}
