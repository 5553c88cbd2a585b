// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/Quiz.h"

#include "rtl/SysUtils.h"

namespace quiz {

namespace {

struct GradeBand {
    std::int32_t lowest;
    std::int32_t highest;
    int grade;
};

// Sixteen fields in a test. Every tally short of 8 earns a 2, so that a
// finished test always ends with a mark.
constexpr std::array<GradeBand, 4> gradeBands = {{
    {0, 7, 2},
    {8, 10, 3},
    {11, 13, 4},
    {14, 16, 5},
}};

} // namespace

int gradeOf(std::int32_t tally)
{
    for (const GradeBand& band : gradeBands) {
        if (tally >= band.lowest && tally <= band.highest)
            return band.grade;
    }
    return 0;
}

AnsiString gradeFor(std::int32_t tally)
{
    const int grade = gradeOf(tally);
    return grade ? IntToStr(grade) : AnsiString();
}

AnsiString scoreFor(std::int32_t tally) { return IntToStr(tally) + u8" баллов"; }

bool testOver(const State& state) { return state.checked.size() >= static_cast<std::size_t>(pointsPerTest); }

void checkAnswers(State& state, Window& window)
{
    const AnsiString zero(u8"0");
    for (std::size_t row = 0; row < unitRows.size(); ++row) {
        if (window.answerFieldText(row).IsEmpty())
            window.setAnswerFieldText(row, zero);
    }
    for (std::size_t row = 0; row < unitRows.size(); ++row) {
        if (window.answerFieldText(row) == zero) {
            window.showMessage(u8"Заполни все поля");
            return;
        }
    }

    // Parse every field before anything is revealed or counted: a field
    // that fails must not show the right answers, or let the rows before it
    // count again on the next check.
    std::array<std::int64_t, unitRows.size()> answers{};
    for (std::size_t row = 0; row < unitRows.size(); ++row)
        answers[row] = StrToInt(window.answerFieldText(row));

    for (std::size_t row = 0; row < unitRows.size(); ++row) {
        const std::int64_t right = state.*unitRows[row].value;
        const bool counted = answers[row] == right;
        if (counted)
            ++state.tally;
        const AnsiString typed = window.answerFieldText(row);
        state.checked.push_back({AnsiString::FromBytes(typed.Bytes().substr(0, longestAnswerKept)), right, counted});
    }
    window.answersChecked(showCheckedQuestion(state, window));
}

bool questionChecked(const State& state)
{
    return state.questionNumber > 0 &&
           state.checked.size() == static_cast<std::size_t>(state.questionNumber) * unitRows.size();
}

CheckOutcome showCheckedQuestion(const State& state, Window& window)
{
    for (std::size_t row = 0; row < unitRows.size(); ++row) {
        const UnitRow& unit = unitRows[row];
        window.setUnitLabelText(row, AnsiString(unit.caption) + u8" = " + IntToStr(state.*unit.value));
    }
    window.showCheckButton(false);
    const bool over = state.questionNumber >= questionsPerTest;
    window.showNewButton(!over);
    CheckOutcome outcome{scoreFor(state.tally), over ? gradeFor(state.tally) : AnsiString(), {}};
    if (!outcome.grade.IsEmpty())
        window.setGradeLabelText(outcome.grade);
    window.setScoreLabelText(outcome.score);
    const std::size_t first = state.checked.size() - unitRows.size();
    for (std::size_t row = 0; row < unitRows.size(); ++row)
        outcome.right[row] = state.checked[first + row].counted;
    return outcome;
}

} // namespace quiz
