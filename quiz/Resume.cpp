// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/Quiz.h"

#include "rtl/SysUtils.h"

#include <string>
#include <string_view>

namespace quiz {

namespace {

// "talvex1|question|megabytes,...|answers": each answer a verdict (+ or -),
// its length and ':' then its text, so that any character a field can
// hold comes back as it was.
constexpr std::string_view mark = "talvex1|";

std::string number(std::int64_t value) { return IntToStr(value).Bytes(); }

// Reads a whole number of at most digits digits up to the separator,
// which it passes; false when there is none.
bool readNumber(std::string_view& text, char separator, std::int64_t& value, std::size_t digits = 4)
{
    const std::size_t end = text.find(separator);
    if (end == std::string_view::npos || end == 0 || end > digits)
        return false;
    value = 0;
    for (const char c : text.substr(0, end)) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    text.remove_prefix(end + 1);
    return true;
}

} // namespace

AnsiString saveTest(const State& state)
{
    std::string text(mark);
    text += number(state.questionNumber) + '|';
    // Each question's megabytes: the ones before from their answers, the
    // one on screen's from the state.
    for (std::int32_t question = 1; question <= state.questionNumber; ++question) {
        if (question > 1)
            text += ',';
        text += number(question < state.questionNumber ? state.checked.at(question * unitRows.size() - 1).right
                                                      : state.megabytes);
    }
    text += '|';
    for (const CheckedAnswer& answer : state.checked) {
        text += answer.counted ? '+' : '-';
        text += number(static_cast<std::int64_t>(answer.text.Length())) + ':';
        text += answer.text.Bytes();
    }
    return AnsiString::FromBytes(text);
}

bool restoreTest(const AnsiString& saved, State& state)
{
    std::string_view text = saved.Bytes();
    if (text.substr(0, mark.size()) != mark)
        return false;
    text.remove_prefix(mark.size());
    State restored;
    restored.draw = state.draw;
    std::int64_t question = 0;
    if (!readNumber(text, '|', question, 1) || question > questionsPerTest)
        return false;
    restored.questionNumber = static_cast<std::int32_t>(question);
    std::vector<std::int64_t> megabytes;
    for (std::int64_t n = 0; n < question; ++n) {
        std::int64_t value = 0;
        if (!readNumber(text, n + 1 < question ? ',' : '|', value, 2) || value < 1 || value > 10)
            return false;
        megabytes.push_back(value);
    }
    if (question == 0) {
        if (text.empty() || text.front() != '|')
            return false;
        text.remove_prefix(1);
    }
    while (!text.empty()) {
        const std::size_t index = restored.checked.size();
        const std::size_t asked = index / unitRows.size();
        if (asked >= megabytes.size() || (text.front() != '+' && text.front() != '-'))
            return false;
        const bool counted = text.front() == '+';
        text.remove_prefix(1);
        std::int64_t length = 0;
        if (!readNumber(text, ':', length, 3) || length > static_cast<std::int64_t>(longestAnswerKept) ||
            static_cast<std::size_t>(length) > text.size())
            return false;
        State amounts;
        setAmounts(amounts, megabytes[asked]);
        restored.checked.push_back({AnsiString::FromBytes(text.substr(0, length)),
                                    amounts.*unitRows[index % unitRows.size()].value, counted});
        restored.tally += counted;
        text.remove_prefix(length);
    }
    // Every question but the one on screen checked, and that one perhaps.
    const std::size_t checked = restored.checked.size();
    const std::size_t before = question ? (question - 1) * unitRows.size() : 0;
    if (checked % unitRows.size() || checked < before || checked > before + (question ? unitRows.size() : 0))
        return false;
    if (question)
        setAmounts(restored, megabytes.back());
    state = std::move(restored);
    return true;
}

void showTest(const State& state, Window& window)
{
    if (state.questionNumber == 0)
        return;
    showQuestion(state, window);
    if (questionChecked(state)) {
        const std::size_t first = state.checked.size() - unitRows.size();
        for (std::size_t row = 0; row < unitRows.size(); ++row)
            window.setAnswerFieldText(row, state.checked[first + row].text);
        showCheckedQuestion(state, window);
    } else if (!state.checked.empty()) {
        window.setScoreLabelText(scoreFor(state.tally));
    }
}

void showEnd(std::int32_t tally, Window& window)
{
    window.showNewButton(false);
    window.showCheckButton(false);
    const AnsiString grade = gradeFor(tally);
    if (!grade.IsEmpty())
        window.setGradeLabelText(grade);
    window.setScoreLabelText(scoreFor(tally));
}

} // namespace quiz
