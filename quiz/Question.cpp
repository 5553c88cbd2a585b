// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/Quiz.h"

#include "rtl/Random.h"
#include "rtl/SysUtils.h"

namespace quiz {

int randomDraw() { return Random(10); }

void startUp(State& state)
{
    Randomize();
    state.tally = 0;
    state.questionNumber = 0;
}

void setAmounts(State& state, std::int64_t megabytes)
{
    state.megabytes = megabytes;
    state.kilobytes = megabytes * 1024;
    state.bytes = megabytes * 1024 * 1024;
    state.bits = megabytes * 1024 * 1024 * 8;
}

void setUpQuestion(State& state, Window& window)
{
    ++state.questionNumber;
    setAmounts(state, std::int64_t{state.draw()} + 1);
    showQuestion(state, window);
}

void showQuestion(const State& state, Window& window)
{
    for (std::size_t row = 0; row < unitRows.size(); ++row)
        window.enableAnswerField(row);
    window.showNewButton(false);
    window.showCheckButton(true);
    for (std::size_t row = 0; row < unitRows.size(); ++row)
        window.setUnitLabelText(row, unitRows[row].caption);
    for (std::size_t row = 0; row < unitRows.size(); ++row)
        window.setAnswerFieldText(row, AnsiString());
    window.setQuestionLabelText(IntToStr(state.questionNumber) + u8")");
    for (std::size_t row = 0; row < unitRows.size(); ++row) {
        if (unitRows[row].givenInQuestion == state.questionNumber)
            window.setAnswerFieldText(row, IntToStr(state.*unitRows[row].value));
    }
}

} // namespace quiz
