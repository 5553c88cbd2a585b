// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeWindow.h"

#include "rtl/Random.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(QuestionSetUp, StartUpBeginsAFreshTest)
{
    quiz::State state;
    // Twenty draws make a chance match negligible; a single one out of ten amounts would match one
    // time in ten.
    const auto drawTwenty = [&state] {
        std::vector<int> draws;
        for (int i = 0; i < 20; ++i)
            draws.push_back(state.draw());
        return draws;
    };
    // What the program would draw from a generator left as it was.
    SetRandSeed(1);
    const std::vector<int> unseeded = drawTwenty();

    // Back to the same seed: without this the second sequence would differ simply because the
    // generator had moved on, and the test would pass even if startUp seeded nothing.
    SetRandSeed(1);
    state.questionNumber = 3;
    state.tally = 9;
    quiz::startUp(state);
    EXPECT_EQ(state.questionNumber, 0);
    EXPECT_EQ(state.tally, 0);
    EXPECT_NE(drawTwenty(), unseeded) << "the generator was not seeded";
}

TEST(QuestionSetUp, WorkedExampleOfTheSecondQuestion)
{
    // Draw 0 serves the first question and draw 2 the second. An amount is the draw plus one: 3
    // megabytes, × 1024 = 3072 kilobytes, × 1024 = 3145728 bytes, × 8 = 25165824 bits.
    quiz::State state = stateDrawing({0, 2});
    FakeWindow window;
    quiz::setUpQuestion(state, window);
    // Leftovers of an answered first question, typed values and a revealed amount, which the
    // second set-up has to clear.
    window.type({u8"1", u8"2", u8"3", u8"4"});
    window.unitLabels[0] = u8"бит = 8388608";
    quiz::setUpQuestion(state, window);

    EXPECT_EQ(state.megabytes, 3);
    EXPECT_EQ(state.kilobytes, 3072);
    EXPECT_EQ(state.bytes, 3145728);
    EXPECT_EQ(state.bits, 25165824);
    EXPECT_EQ(window.questionLabel, AnsiString(u8"2)"));
    EXPECT_EQ(window.fields, (std::array<AnsiString, 4>{u8"", u8"3145728", u8"", u8""}));
    EXPECT_EQ(window.unitLabels, (std::array<AnsiString, 4>{u8"бит", u8"байт", u8"килобайт", u8"мегабайт"}));
    EXPECT_EQ(window.enabled, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_FALSE(window.newShown);
    EXPECT_TRUE(window.checkShown);
}

TEST(QuestionSetUp, EachQuestionGivesItsOwnUnitAcrossTheWholeRange)
{
    // Draws 0 and 9 are the smallest and largest amounts.
    quiz::State state = stateDrawing({0, 9, 0, 9});
    FakeWindow window;
    const std::array<std::array<const char*, 4>, 4> expected = {{
        {"8388608", "", "", ""},
        {"", "10485760", "", ""},
        {"", "", "1024", ""},
        {"", "", "", "10"},
    }};
    // State and window carry over from question to question, so this also shows that the set-up
    // advances the number itself and empties the field given before. Question 2 draws 9, hence 10
    // megabytes or 10485760 bytes.
    for (int question = 1; question <= 4; ++question) {
        quiz::setUpQuestion(state, window);
        EXPECT_EQ(window.questionLabel, IntToStr(question) + u8")");
        for (std::size_t row = 0; row < 4; ++row)
            EXPECT_EQ(window.fields[row].Bytes(), expected[question - 1][row]) << "question " << question;
    }
}

TEST(QuestionSetUp, LeavesTheScoreAlone)
{
    // Unlike startUp, which zeroes the tally, setting up a question must keep both the count and
    // its label.
    quiz::State state = stateDrawing({4});
    state.tally = 3;
    FakeWindow window;
    window.scoreLabel = u8"3 баллов";
    quiz::setUpQuestion(state, window);
    EXPECT_EQ(state.tally, 3);
    EXPECT_EQ(window.scoreLabel, AnsiString(u8"3 баллов"));
}

TEST(QuestionSetUp, TheProgramDrawsEveryAmountFromOneToTen)
{
    quiz::State state;
    quiz::startUp(state);
    FakeWindow window;
    // Eleven slots let the amount itself be the index; slot 0 stays empty.
    std::array<int, 11> seen{};
    for (int question = 0; question < 2000; ++question) {
        // Every pass sets up question 1 again, so the number never climbs past the four questions.
        state.questionNumber = 0;
        quiz::setUpQuestion(state, window);
        // Fatal checks, because the amount indexes the array just below.
        ASSERT_GE(state.megabytes, 1);
        ASSERT_LE(state.megabytes, 10);
        ++seen[state.megabytes];
    }
    // The spread around 200 is about 13, so an even generator practically never falls to 100.
    for (int megabytes = 1; megabytes <= 10; ++megabytes)
        EXPECT_GT(seen[megabytes], 100) << megabytes; // about 200 each
}

} // namespace
