// SPDX-License-Identifier: GPL-3.0-or-later
// What a learning platform hears of a test: played through the rules with
// a recording run time that answers like SCORM 1.2's, and can refuse.
#include "FakeWindow.h"

#include "lms/Scorm12.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using namespace std::chrono_literals;

struct Call {
    std::string function;
    std::vector<std::string> arguments;
    bool operator==(const Call&) const = default;
};

// The platform's side: its data model, every call made, and what it
// refuses (an element whose value it will not take, or every call that
// throws).
struct FakeRunTime {
    std::map<std::string, std::string> model{{"cmi.core.lesson_status", "not attempted"},
                                             {"cmi.core.lesson_mode", "normal"}};
    std::vector<Call> calls;
    std::set<std::string> refused;
    bool initializeFails = false;
    bool throws = false;
    std::string lastError = "0";
    // How the run time says yes, and what its error code looks like from
    // outside (nothing: the function throws or is missing).
    std::string yes = "true";
    std::optional<std::string> errorShown;
    bool errorHidden = false;

    std::optional<AnsiString> operator()(const char* function, const std::vector<AnsiString>& arguments)
    {
        std::vector<std::string> texts;
        for (const AnsiString& argument : arguments)
            texts.push_back(argument.ToUtf8());
        const std::string name = function;
        if (name == "LMSGetLastError") {
            errorsAsked += 1;
            if (errorHidden)
                return std::nullopt;
            return AnsiString::FromUtf8(errorShown.value_or(lastError));
        }
        calls.push_back({name, texts});
        if (throws)
            return std::nullopt;
        lastError = "0";
        if (name == "LMSInitialize" && initializeFails) {
            lastError = "101";
            return AnsiString(u8"false");
        }
        if (name == "LMSSetValue") {
            if (refused.count(texts.at(0))) {
                lastError = "405";
                return AnsiString(u8"false");
            }
            model[texts.at(0)] = texts.at(1);
        }
        if (name == "LMSGetValue")
            return AnsiString::FromUtf8(model[texts.at(0)]);
        return AnsiString::FromUtf8(yes);
    }
    int errorsAsked = 0;

    std::vector<Call> setValues() const
    {
        std::vector<Call> sets;
        for (const Call& call : calls)
            if (call.function == "LMSSetValue")
                sets.push_back(call);
        return sets;
    }
    int count(const std::string& function) const
    {
        int n = 0;
        for (const Call& call : calls)
            n += call.function == function;
        return n;
    }
};

// The session's clock, which the tests move on.
std::chrono::steady_clock::time_point now;

// A test of the four questions, 1, 5, 3 and 10 megabytes.
struct PlatformTest : ::testing::Test {
    FakeRunTime platform;
    quiz::State state = stateDrawing({0, 4, 2, 9});
    FakeWindow window;
    std::optional<lms::Session> session;

    void start()
    {
        now = std::chrono::steady_clock::time_point(100s);
        session.emplace([this](const char* f, const std::vector<AnsiString>& a) { return platform(f, a); },
                        [] { return now; });
    }
    void answer(const std::array<const char8_t*, 4>& typed)
    {
        quiz::setUpQuestion(state, window);
        window.type(typed);
        now += 30s;
        quiz::checkAnswers(state, window);
        session->checked(state);
    }
    // Right but for the last `wrong` fields of the four questions, which
    // are one too many.
    void playWith(std::array<int, 4> wrong)
    {
        const std::array<std::array<const char8_t*, 4>, 4> right = {{
            {u8"8388608", u8"1048576", u8"1024", u8"1"},
            {u8"41943040", u8"5242880", u8"5120", u8"5"},
            {u8"25165824", u8"3145728", u8"03072", u8"3"},
            {u8"83886080", u8"10485760", u8"10240", u8"10"},
        }};
        const std::array<std::array<const char8_t*, 4>, 4> offByOne = {{
            {u8"8388609", u8"1048577", u8"1025", u8"2"},
            {u8"41943041", u8"5242881", u8"5121", u8"6"},
            {u8"25165825", u8"3145729", u8"3073", u8"4"},
            {u8"83886081", u8"10485761", u8"10241", u8"11"},
        }};
        for (std::size_t question = 0; question < 4; ++question) {
            std::array<const char8_t*, 4> typed = right[question];
            for (int row = 4 - wrong[question]; row < 4; ++row)
                typed[row] = offByOne[question][row];
            answer(typed);
        }
    }
};

TEST(PlatformReport, ScoresArePercentagesOfSixteenPoints)
{
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0"}, {1, "6.25"}, {2, "12.5"}, {7, "43.75"}, {8, "50"}, {11, "68.75"}, {14, "87.5"}, {15, "93.75"},
        {16, "100"}};
    for (const auto& [tally, score] : cases)
        EXPECT_EQ(lms::scoreOf(tally).ToUtf8(), score) << tally;
}

TEST(PlatformReport, TimeSpansAreHoursMinutesSecondsAndHundredths)
{
    const std::pair<std::chrono::milliseconds, const char*> cases[] = {
        {0ms, "0000:00:00.00"},
        {1239ms, "0000:00:01.23"},
        {59min + 59s + 990ms, "0000:59:59.99"},
        {1h + 2min + 3s + 450ms, "0001:02:03.45"},
        {123h, "0123:00:00.00"},
        {10000h, "9999:59:59.99"},
        {-5s, "0000:00:00.00"},
    };
    for (const auto& [span, text] : cases)
        EXPECT_EQ(lms::timeSpanOf(span).ToUtf8(), text) << span.count();
}

TEST_F(PlatformTest, AFirstAttemptIsIncompleteFromTheStartAndNothingMoreUntilTheGrade)
{
    start();
    EXPECT_EQ(platform.calls, (std::vector<Call>{{"LMSInitialize", {""}},
                                                 {"LMSGetValue", {"cmi.core.lesson_mode"}},
                                                 {"LMSGetValue", {"cmi.core.lesson_status"}},
                                                 {"LMSSetValue", {"cmi.core.lesson_status", "incomplete"}}}));
    const std::size_t before = platform.calls.size();
    answer({u8"8388608", u8"1048576", u8"1024", u8"1"});
    answer({u8"41943040", u8"5242880", u8"5120", u8"5"});
    answer({u8"25165824", u8"3145728", u8"3072", u8"3"});
    EXPECT_EQ(platform.calls.size(), before);
    session->leave();
    session->leave();
    EXPECT_EQ(platform.calls.size(), before + 1);
    EXPECT_EQ(platform.calls.back().function, "LMSFinish");
    EXPECT_EQ(platform.model["cmi.core.lesson_status"], "incomplete");
    EXPECT_EQ(platform.model.count("cmi.core.score.raw"), 0u);
}

TEST_F(PlatformTest, TheGradeBringsScoreStatusEveryAnswerAndTheTimeInOneCommit)
{
    start();
    const std::size_t started = platform.calls.size();
    // The third question's kilobytes with a leading zero: counted, and
    // reported as typed.
    playWith({0, 1, 0, 3});
    EXPECT_EQ(state.tally, 12);
    EXPECT_EQ(platform.model["cmi.core.score.raw"], "75");
    EXPECT_EQ(platform.model["cmi.core.score.min"], "0");
    EXPECT_EQ(platform.model["cmi.core.score.max"], "100");
    EXPECT_EQ(platform.model["cmi.core.lesson_status"], "passed");
    EXPECT_EQ(platform.model["cmi.core.session_time"], "0000:02:00.00");

    const char* units[] = {"bit", "byte", "kilobyte", "megabyte"};
    const char* right[] = {"8388608", "1048576", "1024", "1", "41943040", "5242880", "5120", "5",
                           "25165824", "3145728", "3072", "3", "83886080", "10485760", "10240", "10"};
    const char* typed[] = {"8388608", "1048576", "1024", "1", "41943040", "5242880", "5120", "6",
                           "25165824", "3145728", "03072", "3", "83886080", "10485761", "10241", "11"};
    std::vector<Call> expected;
    for (std::size_t n = 0; n < 16; ++n) {
        const std::string at = "cmi.interactions." + std::to_string(n) + ".";
        const bool correct = std::string(typed[n]) == right[n] || n == 10;
        expected.push_back({"LMSSetValue", {at + "id", "q" + std::to_string(n / 4 + 1) + "_" + units[n % 4]}});
        expected.push_back({"LMSSetValue", {at + "type", "numeric"}});
        expected.push_back({"LMSSetValue", {at + "student_response", typed[n]}});
        expected.push_back({"LMSSetValue", {at + "correct_responses.0.pattern", right[n]}});
        expected.push_back({"LMSSetValue", {at + "result", correct ? "correct" : "wrong"}});
    }
    std::vector<Call> interactions;
    for (const Call& call : platform.setValues())
        if (call.arguments[0].rfind("cmi.interactions.", 0) == 0)
            interactions.push_back(call);
    EXPECT_EQ(interactions, expected);

    // Everything after the fourth check, committed once, and the session
    // still open.
    EXPECT_EQ(platform.calls.size() - started, 4 + 80 + 1 + 1u);
    EXPECT_EQ(platform.calls.back(), (Call{"LMSCommit", {""}}));
    EXPECT_EQ(platform.count("LMSFinish"), 0);
    session->leave();
    EXPECT_EQ(platform.count("LMSFinish"), 1);
}

TEST_F(PlatformTest, PassedFromAThreeFailedWithATwo)
{
    // 7 points is a 2, 8 a 3: the grade decides, as on screen.
    for (const auto& [wrong, score, status, grade] : {std::tuple{std::array{2, 2, 2, 3}, "43.75", "failed", "2"},
                                                      {std::array{2, 2, 2, 2}, "50", "passed", "3"},
                                                      {std::array{0, 0, 0, 0}, "100", "passed", "5"},
                                                      {std::array{4, 4, 4, 4}, "0", "failed", "2"}}) {
        platform = FakeRunTime();
        state = stateDrawing({0, 4, 2, 9});
        start();
        playWith(wrong);
        EXPECT_EQ(platform.model["cmi.core.score.raw"], score);
        EXPECT_EQ(platform.model["cmi.core.lesson_status"], status) << score;
        EXPECT_EQ(window.gradeLabel.ToUtf8(), grade) << score;
    }
}

TEST_F(PlatformTest, ARefusalOrAnErrorReportOnTheFourthQuestionTellsTheRunTimeNothing)
{
    start();
    answer({u8"8388608", u8"1048576", u8"1024", u8"1"});
    answer({u8"41943040", u8"5242880", u8"5120", u8"5"});
    answer({u8"25165824", u8"3145728", u8"3072", u8"3"});
    const std::vector<Call> before = platform.calls;
    quiz::setUpQuestion(state, window);
    window.type({u8"", u8"10485760", u8"10240", u8"10"});
    quiz::checkAnswers(state, window);
    session->checked(state);
    window.type({u8"83886080", u8"10485760", u8"10240,5", u8"10"});
    EXPECT_THROW(quiz::checkAnswers(state, window), EConvertError);
    EXPECT_EQ(platform.calls, before);
    EXPECT_EQ(window.messages.size(), 1u);

    window.type({u8"83886080", u8"10485760", u8"10240", u8"10"});
    quiz::checkAnswers(state, window);
    session->checked(state);
    session->checked(state);
    EXPECT_EQ(platform.model["cmi.core.score.raw"], "100");
    EXPECT_EQ(platform.count("LMSCommit"), 1);
    // The fourth question's answers as the check that passed found them,
    // sixteen in all.
    EXPECT_EQ(platform.model["cmi.interactions.14.student_response"], "10240");
    EXPECT_EQ(platform.model.count("cmi.interactions.16.id"), 0u);
}

TEST_F(PlatformTest, ReviewAndBrowseModesLeaveNoResult)
{
    for (const char* mode : {"review", "browse"}) {
        platform = FakeRunTime();
        platform.model["cmi.core.lesson_mode"] = mode;
        state = stateDrawing({0, 4, 2, 9});
        start();
        playWith({0, 0, 0, 0});
        session->leave();
        EXPECT_EQ(platform.setValues(), std::vector<Call>{}) << mode;
        EXPECT_EQ(platform.count("LMSCommit"), 0) << mode;
        EXPECT_EQ(platform.count("LMSFinish"), 1) << mode;
        EXPECT_EQ(window.gradeLabel.ToUtf8(), "5");
    }
}

TEST_F(PlatformTest, ALaterAttemptKeepsTheStatusItHas)
{
    for (const char* status : {"incomplete", "completed", "failed", "passed"}) {
        platform = FakeRunTime();
        platform.model["cmi.core.lesson_status"] = status;
        start();
        EXPECT_EQ(platform.setValues(), std::vector<Call>{}) << status;
    }
}

TEST_F(PlatformTest, APlatformThatRefusesNeverStopsTheTest)
{
    // Initialisation refused: the run time hears nothing more, not even
    // the end.
    platform.initializeFails = true;
    start();
    playWith({0, 0, 0, 0});
    session->leave();
    EXPECT_EQ(platform.calls, (std::vector<Call>{{"LMSInitialize", {""}}}));
    EXPECT_EQ(window.gradeLabel.ToUtf8(), "5");

    // Values refused: the rest still go, and an interaction whose id is
    // refused gets nothing more.
    platform = FakeRunTime();
    platform.refused = {"cmi.core.score.raw", "cmi.interactions.3.id", "cmi.core.session_time"};
    state = stateDrawing({0, 4, 2, 9});
    start();
    playWith({0, 0, 0, 1});
    EXPECT_EQ(platform.model.count("cmi.core.score.raw"), 0u);
    EXPECT_EQ(platform.model["cmi.core.lesson_status"], "passed");
    EXPECT_EQ(platform.model.count("cmi.interactions.3.type"), 0u);
    EXPECT_EQ(platform.model["cmi.interactions.15.result"], "wrong");
    EXPECT_EQ(platform.count("LMSCommit"), 1);

    // Every call failing, as an object that throws: the test goes on to
    // its grade.
    platform = FakeRunTime();
    platform.throws = true;
    state = stateDrawing({0, 4, 2, 9});
    window = FakeWindow();
    start();
    playWith({0, 0, 0, 0});
    session->leave();
    EXPECT_EQ(platform.calls, (std::vector<Call>{{"LMSInitialize", {""}}}));
    EXPECT_EQ(window.gradeLabel.ToUtf8(), "5");
    EXPECT_EQ(window.scoreLabel.ToUtf8(), "16 баллов");
}

TEST_F(PlatformTest, TheRunTimesOwnAnswerDecidesItsErrorCodeOnlyExplains)
{
    struct Case {
        const char* what;
        std::string yes;                  // a successful call's answer
        std::optional<std::string> error; // the code the run time shows
        bool errorHidden;                 // LMSGetLastError throws or is missing
        bool initializeSaysFalse;
        bool reported;
        int errorsAsked;
    };
    const Case cases[] = {
        {"true, code 0", "true", "0", false, false, true, 0},
        {"true, an empty code", "true", "", false, false, true, 0},
        {"true, code null", "true", "null", false, false, true, 0},
        {"true, a stale 101", "true", "101", false, false, true, 0},
        {"true, no code at all", "true", std::nullopt, true, false, true, 0},
        {"false with code 0", "true", "0", false, true, false, 0},
        // An answer that is neither word: the code decides, and only a
        // number other than 0 refuses.
        {"undefined, code 0", "undefined", "0", false, false, true, 89},
        {"undefined, no code", "undefined", std::nullopt, true, false, true, 89},
        {"undefined, code 101", "undefined", "101", false, false, false, 1},
    };
    for (const Case& c : cases) {
        platform = FakeRunTime();
        platform.yes = c.yes;
        platform.errorShown = c.error;
        platform.errorHidden = c.errorHidden;
        if (c.initializeSaysFalse) {
            platform.initializeFails = true;
            platform.errorShown = "0";
        }
        state = stateDrawing({0, 4, 2, 9});
        window = FakeWindow();
        start();
        playWith({0, 0, 0, 1});
        session->leave();
        EXPECT_EQ(window.gradeLabel.ToUtf8(), "5") << c.what;
        EXPECT_EQ(platform.model["cmi.core.score.raw"], c.reported ? "93.75" : "") << c.what;
        EXPECT_EQ(platform.model["cmi.core.lesson_status"], c.reported ? "passed" : "not attempted") << c.what;
        EXPECT_EQ(platform.count("LMSFinish"), c.reported ? 1 : 0) << c.what;
        EXPECT_EQ(platform.errorsAsked, c.errorsAsked) << c.what;
    }
}

TEST_F(PlatformTest, AnAnswerGoesToThePlatformAsMuchAsItKeeps)
{
    // The longest text a field takes, and a right amount all the same.
    state = stateDrawing({0});
    start();
    for (int question = 0; question < 4; ++question) {
        quiz::setUpQuestion(state, window);
        window.type({u8"8388608", u8"1048576", u8"1024", u8"1"});
        if (question == 3)
            window.fields[2] = AnsiString::FromBytes(std::string(32763, '0') + "1024");
        quiz::checkAnswers(state, window);
        session->checked(state);
    }
    EXPECT_EQ(platform.model["cmi.interactions.14.student_response"], std::string(quiz::longestAnswerKept, '0'));
    EXPECT_LE(quiz::longestAnswerKept, 255u);
    EXPECT_EQ(platform.model["cmi.interactions.14.result"], "correct");
}

TEST(PlatformReport, NoPlatformNoCalls)
{
    lms::Session session;
    quiz::State state = stateDrawing({0});
    FakeWindow window;
    for (int question = 0; question < 4; ++question) {
        quiz::setUpQuestion(state, window);
        window.type({u8"8388608", u8"1048576", u8"1024", u8"1"});
        quiz::checkAnswers(state, window);
        session.checked(state);
    }
    session.leave();
    EXPECT_EQ(window.gradeLabel.ToUtf8(), "5");
}

} // namespace
