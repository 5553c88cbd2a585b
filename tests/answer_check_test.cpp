// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeWindow.h"

#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// Question 2 with 3 megabytes: the worked example.
struct SecondQuestion : ::testing::Test {
    // A draw is one less than the megabytes asked: 0 gives the first question 1 megabyte, 2 gives
    // the second 3.
    quiz::State state = stateDrawing({0, 2});
    FakeWindow window;
    void SetUp() override
    {
        quiz::setUpQuestion(state, window);
        window.type({u8"8388608", u8"1048576", u8"1024", u8"1"});
        // The first question is answered in full, so each test begins at the second with 4 points
        // already counted.
        quiz::checkAnswers(state, window);
        ASSERT_EQ(state.tally, 4);
        quiz::setUpQuestion(state, window);
    }
};

TEST_F(SecondQuestion, RightAnswersAreRevealedAndCounted)
{
    // The leading zero in "03072" does not matter: the text is compared as a number, and the label
    // shows the computed 3072.
    window.type({u8"25165824", u8"3145728", u8"03072", u8"3"});
    quiz::checkAnswers(state, window);
    EXPECT_EQ(window.unitLabels, (std::array<AnsiString, 4>{u8"бит = 25165824", u8"байт = 3145728",
                                                           u8"килобайт = 3072", u8"мегабайт = 3"}));
    // Four right rows on top of the 4 from the first question.
    EXPECT_EQ(state.tally, 8);
    EXPECT_EQ(window.scoreLabel, AnsiString(u8"8 баллов"));
    EXPECT_TRUE(window.newShown);
    EXPECT_FALSE(window.checkShown);
    EXPECT_TRUE(window.gradeLabel.IsEmpty());
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(SecondQuestion, WrongAnswersAreRevealedButNotCounted)
{
    // "00" is not refused as an unfilled field the way "0" is; it is read as a number and is
    // merely wrong. Only the bytes are right here, so the tally goes from 4 to 5.
    window.type({u8"00", u8"3145728", u8"3073", u8"30"});
    quiz::checkAnswers(state, window);
    EXPECT_EQ(state.tally, 5);
    EXPECT_EQ(window.scoreLabel, AnsiString(u8"5 баллов"));
    EXPECT_EQ(window.unitLabels[3], AnsiString(u8"мегабайт = 3"));
}

TEST_F(SecondQuestion, AnEmptyOrZeroFieldIsRefusedAndNothingElseChanges)
{
    const std::array<std::array<const char8_t*, 4>, 3> answers = {{
        {u8"", u8"3145728", u8"3072", u8"3"},
        {u8"25165824", u8"3145728", u8"0", u8""},
        {u8"", u8"", u8"", u8""},
    }};
    for (const auto& typed : answers) {
        window.type(typed);
        // The refused check still writes "0" into each empty field, so the snapshot gets the same
        // change before it is compared. Everything else on the screen must stay as it was.
        auto expected = window.screen();
        for (auto& field : std::get<0>(expected))
            if (field.IsEmpty())
                field = u8"0";
        // Messages are not part of the snapshot and pile up, so they are cleared to prove that
        // each refusal shows exactly one.
        window.messages.clear();

        quiz::checkAnswers(state, window);
        EXPECT_EQ(window.messages, std::vector<AnsiString>{u8"Заполни все поля"});
        EXPECT_EQ(window.screen(), expected);
        EXPECT_EQ(state.tally, 4);
    }
}

TEST_F(SecondQuestion, AFieldThatIsNotAWholeNumberChangesNothing)
{
    // One text has a character that is no digit, one is too large for 32 bits, and one has a space
    // between digits.
    const char8_t* notWhole[] = {u8"3,5", u8"99999999999", u8"3 072"};
    for (const char8_t* text : notWhole) {
        // The bad text sits in the third row, behind two valid ones. A check that revealed or
        // counted rows while converting them would already have changed the first two.
        window.type({u8"25165824", u8"3145728", text, u8"3"});
        const auto before = window.screen();
        try {
            quiz::checkAnswers(state, window);
            ADD_FAILURE() << "no conversion error";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), AnsiString(u8"'") + text + u8"' is not a valid integer value");
        }
        EXPECT_EQ(window.screen(), before) << "the right answers leaked";
        EXPECT_EQ(state.tally, 4);
    }

    // Corrected, the check counts each row once.
    window.fields[2] = u8"3072";
    // The tally goes from 4 to 8, so the three failed checks left no partial count behind.
    quiz::checkAnswers(state, window);
    EXPECT_EQ(state.tally, 8);
    EXPECT_EQ(window.scoreLabel, AnsiString(u8"8 баллов"));
}

TEST(AnswerCheck, AWholeTestEndsWithAGradeAndNoButtons)
{
    // These draws ask for 10, 1, 5 and 8 megabytes in turn; the first answer is 10 * 8388608 =
    // 83886080 bits.
    quiz::State state = stateDrawing({9, 0, 4, 7});
    quiz::startUp(state);
    FakeWindow window;
    const std::array<std::array<const char8_t*, 4>, 4> answers = {{
        {u8"83886080", u8"10485760", u8"10240", u8"10"},
        {u8"8388608", u8"1048576", u8"1024", u8"1"},
        {u8"41943040", u8"5242880", u8"5120", u8"5"},
        {u8"67108864", u8"8388608", u8"8192", u8"8"},
    }};
    // The score runs 4, 8, 12, 16, while the grade label must stay empty until the fourth check.
    for (int question = 1; question <= 4; ++question) {
        ASSERT_TRUE(window.newShown);
        quiz::setUpQuestion(state, window);
        window.type(answers[question - 1]);
        quiz::checkAnswers(state, window);
        EXPECT_EQ(window.scoreLabel, IntToStr(4 * question) + u8" баллов");
        EXPECT_EQ(window.gradeLabel, AnsiString(question == 4 ? u8"5" : u8""));
    }
    EXPECT_FALSE(window.newShown);
    EXPECT_FALSE(window.checkShown);
    EXPECT_EQ(window.scoreLabel, AnsiString(u8"16 баллов"));
}

TEST(AnswerCheck, GradeBands)
{
    // Indexed by tally: 0 to 7 earn a 2, 8 to 10 a 3, 11 to 13 a 4, and 14 to 16 a 5.
    const char* grades[17] = {"2", "2", "2", "2", "2", "2", "2", "2", "3", "3", "3", "4", "4", "4", "5", "5", "5"};
    for (std::int32_t tally = 0; tally <= 16; ++tally)
        EXPECT_EQ(quiz::gradeFor(tally).Bytes(), grades[tally]) << tally;
    // Four questions of four rows give at most 16, so a tally outside 0 to 16 has no grade and
    // yields an empty text.
    EXPECT_TRUE(quiz::gradeFor(-1).IsEmpty());
    EXPECT_TRUE(quiz::gradeFor(17).IsEmpty());
}

TEST(AnswerCheck, TheGradeFollowsOnlyTheFourthCheck)
{
    // The last question answered right on top of an earlier tally.
    for (const auto& [before, grade] : {std::pair{2, "2"}, {3, "2"}, {5, "3"}, {9, "4"}, {10, "5"}}) {
        quiz::State state = stateDrawing({0});
        // Three questions count as done, so the next one set up is the fourth, and its check gives
        // the grade.
        state.questionNumber = 3;
        state.tally = before;
        FakeWindow window;
        quiz::setUpQuestion(state, window);
        window.type({u8"8388608", u8"1048576", u8"1024", u8"1"});
        quiz::checkAnswers(state, window);
        // Four more points make totals of 6, 7, 9, 13 and 14; the last two lie on either side of
        // the border between a 4 and a 5.
        EXPECT_EQ(window.gradeLabel.Bytes(), grade) << before + 4;
        EXPECT_FALSE(window.newShown);
    }
}

} // namespace
