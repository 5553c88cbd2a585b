// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rules of the drill: one test of four questions, each an amount of
// information to convert between bits, bytes, kilobytes and megabytes.
// The rules know nothing of the window system; they reach the window only
// through quiz::Window.

#include "rtl/AnsiString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quiz {

// A draw of a whole number from 0 to 9; the program draws from the seeded
// generator, tests fix the draw.
using Draw = std::function<int()>;
int randomDraw();

// What is kept of an answer once checked: more than any amount needs, and
// short enough that a whole test's sixteen fit what a learning platform
// keeps of a test left half-way (4,096 characters), and each one what it
// keeps of an answer (255).
constexpr std::size_t longestAnswerKept = 240;

// One answer field as a completed check found it.
struct CheckedAnswer {
    AnsiString text;     // what the field held, its first longestAnswerKept characters
    std::int64_t right;  // the amount it should have held
    bool counted;        // it held that amount: a point
};

struct State {
    std::int32_t questionNumber = 0;
    std::int32_t tally = 0; // right answer fields over the whole test
    std::int64_t bits = 0;
    std::int64_t bytes = 0;
    std::int64_t kilobytes = 0;
    std::int64_t megabytes = 0;
    Draw draw = randomDraw;
    // Every field of every question checked so far, row by row, question
    // by question.
    std::vector<CheckedAnswer> checked;
};

// Seeds the generator and starts a fresh test; run once, before the window.
void startUp(State& state);

constexpr int questionsPerTest = 4;

struct UnitRow {
    std::int64_t State::*value;
    const char8_t* caption;
    const char* name; // for what the program tells others: letters only
    int givenInQuestion;
};

// Row order is the order of the answer fields on screen, top to bottom.
inline constexpr std::array<UnitRow, 4> unitRows = {{
    {&State::bits, u8"бит", "bit", 1},
    {&State::bytes, u8"байт", "byte", 2},
    {&State::kilobytes, u8"килобайт", "kilobyte", 3},
    {&State::megabytes, u8"мегабайт", "megabyte", 4},
}};

// A point for each field found right: the most a test can score.
constexpr std::int32_t pointsPerTest = questionsPerTest * static_cast<std::int32_t>(unitRows.size());

// What a completed check found, as the window then shows it: the score,
// the grade once the test is over, and each field's verdict.
struct CheckOutcome {
    AnsiString score;
    AnsiString grade; // empty before the last question
    std::array<bool, unitRows.size()> right;
};

// What the rules do to the window. Rows are indexes into unitRows.
class Window {
public:
    virtual ~Window() = default;
    virtual void enableAnswerField(std::size_t row) = 0;
    virtual void setAnswerFieldText(std::size_t row, const AnsiString& text) = 0;
    virtual AnsiString answerFieldText(std::size_t row) const = 0;
    virtual void setUnitLabelText(std::size_t row, const AnsiString& text) = 0;
    virtual void setQuestionLabelText(const AnsiString& text) = 0;
    virtual void setGradeLabelText(const AnsiString& text) = 0;
    virtual void setScoreLabelText(const AnsiString& text) = 0;
    // A check is complete and shown: said once, for a pupil who cannot see
    // the revealed amounts.
    virtual void answersChecked(const CheckOutcome& outcome) = 0;
    virtual void showNewButton(bool shown) = 0;
    virtual void showCheckButton(bool shown) = 0;
    // Modal; returns when the pupil dismisses it.
    virtual void showMessage(const AnsiString& text) = 0;
};

// The New button: opens the next question.
void setUpQuestion(State& state, Window& window);
// The four amounts of a question of so many megabytes.
void setAmounts(State& state, std::int64_t megabytes);
// The question on screen as it opens, and as a completed check leaves it
// (what that check found).
void showQuestion(const State& state, Window& window);
CheckOutcome showCheckedQuestion(const State& state, Window& window);
// The question on screen has been checked.
bool questionChecked(const State& state);

// The Check button: judges the answers of the current question. Throws
// EConvertError, having changed nothing but empty fields to "0", when a
// field does not hold a whole number.
void checkAnswers(State& state, Window& window);

// The grade for a tally after the last question, 2 to 5; 0 outside the
// bands. gradeFor is its text, empty outside them.
int gradeOf(std::int32_t tally);
AnsiString gradeFor(std::int32_t tally);
// The score as shown: "7 баллов".
AnsiString scoreFor(std::int32_t tally);
// A 2 fails the test; every other grade passes it.
constexpr int lowestPassingGrade = 3;

// The fourth question has been checked: the test has its grade.
bool testOver(const State& state);

// A test as far as it went, as text that a learning platform keeps for
// it (at most 4,096 characters): every question's amounts, every check's
// answers, and whether the question on screen is checked. Fields typed but
// not checked are not kept: nothing counts until it is checked.
AnsiString saveTest(const State& state);
// The test such a text holds; false, and state untouched, for any other
// text.
bool restoreTest(const AnsiString& saved, State& state);
// The window as the test stood when it was saved.
void showTest(const State& state, Window& window);
// The end of a test known by its score alone (finished before its answers
// were kept): the score and the grade, nothing to press.
void showEnd(std::int32_t tally, Window& window);

// Every key typed into an answer field: digits and backspace pass, a full
// stop becomes a comma, anything else becomes 0 and is dropped.
char filterKey(char key);

} // namespace quiz
