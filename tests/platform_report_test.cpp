// SPDX-License-Identifier: GPL-3.0-or-later
// What a learning platform hears of a test: played through the rules with
// a recording run time that answers like SCORM 1.2's, and can refuse.
#include "FakeWindow.h"

#include "lms/Scorm12.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <functional>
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

// The session's clock, which the tests move on.
std::chrono::steady_clock::time_point now;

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
    // How long each call keeps the page waiting.
    std::chrono::milliseconds perCall{0};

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
        now += perCall;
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

// A test of the four questions, 1, 5, 3 and 10 megabytes.
struct PlatformTest : ::testing::Test {
    FakeRunTime platform;
    quiz::State state = stateDrawing({0, 4, 2, 9});
    FakeWindow window;
    std::optional<lms::Session> session;
    // What waits for the window to be drawn.
    std::vector<std::function<void()>> waiting;

    void start()
    {
        now = std::chrono::steady_clock::time_point(100s);
        session.emplace([this](const char* f, const std::vector<AnsiString>& a) { return platform(f, a); },
                        [this](std::function<void()> work) { waiting.push_back(std::move(work)); },
                        [] { return now; });
    }
    // The window drawn, as often as the session asks for it.
    void paint()
    {
        while (!waiting.empty()) {
            const std::vector<std::function<void()>> works = std::exchange(waiting, {});
            for (const auto& work : works)
                work();
        }
    }
    void newQuestion()
    {
        quiz::setUpQuestion(state, window);
        session->changed(state);
        paint();
    }
    void answer(const std::array<const char8_t*, 4>& typed)
    {
        newQuestion();
        window.type(typed);
        now += 30s;
        quiz::checkAnswers(state, window);
        session->changed(state);
        paint();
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
    for (const auto& [tally, score] : cases) {
        EXPECT_EQ(lms::scoreOf(tally).ToUtf8(), score) << tally;
        EXPECT_EQ(lms::tallyOf(score), tally) << score;
    }
    // Read back from a platform, in its own forms or none of ours.
    const std::pair<const char*, std::optional<std::int32_t>> read[] = {
        {"87.50", 14}, {"100.0", 16}, {"50.000", 8}, {"6.2500", 1}, {"0", 0},
        {"", std::nullopt}, {"43.7", std::nullopt}, {"43.751", std::nullopt}, {"101", std::nullopt},
        {"-6.25", std::nullopt}, {"75.", std::nullopt}, {".5", std::nullopt}, {"7e1", std::nullopt},
        {"1000", std::nullopt}};
    for (const auto& [score, tally] : read)
        EXPECT_EQ(lms::tallyOf(score), tally) << score;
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

TEST_F(PlatformTest, AFirstAttemptIsIncompleteFromTheStartAndKeptForAReturnUntilTheGrade)
{
    start();
    EXPECT_EQ(platform.calls, (std::vector<Call>{{"LMSInitialize", {""}},
                                                 {"LMSGetValue", {"cmi.core.lesson_mode"}},
                                                 {"LMSGetValue", {"cmi.core.lesson_status"}},
                                                 {"LMSGetValue", {"cmi.suspend_data"}},
                                                 {"LMSSetValue", {"cmi.core.lesson_status", "incomplete"}}}));
    const std::size_t before = platform.calls.size();
    answer({u8"8388608", u8"1048576", u8"1024", u8"1"});
    answer({u8"41943040", u8"5242880", u8"5120", u8"5"});
    answer({u8"25165824", u8"3145728", u8"3072", u8"3"});
    // Nothing but the test as it stands, after every New and every check.
    EXPECT_EQ(platform.calls.size(), before + 6);
    for (const Call& call : platform.setValues())
        EXPECT_TRUE(call.arguments[0] == "cmi.suspend_data" || call.arguments[0] == "cmi.core.lesson_status");
    now += 5s;
    session->leave();
    session->leave();
    EXPECT_EQ(std::vector<Call>(platform.calls.end() - 3, platform.calls.end()),
              (std::vector<Call>{{"LMSSetValue", {"cmi.core.exit", "suspend"}},
                                 {"LMSSetValue", {"cmi.core.session_time", "0000:01:35.00"}},
                                 {"LMSFinish", {""}}}));
    EXPECT_EQ(platform.model["cmi.core.lesson_status"], "incomplete");
    EXPECT_EQ(platform.model.count("cmi.core.score.raw"), 0u);
    EXPECT_EQ(platform.count("LMSCommit"), 0);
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
    EXPECT_EQ(platform.calls.size() - started, 8 + 5 + 80 + 1 + 1u);
    EXPECT_EQ(platform.model["cmi.core.exit"], "");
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
    newQuestion();
    const std::vector<Call> before = platform.calls;
    window.type({u8"", u8"10485760", u8"10240", u8"10"});
    quiz::checkAnswers(state, window);
    session->changed(state);
    paint();
    window.type({u8"83886080", u8"10485760", u8"10240,5", u8"10"});
    EXPECT_THROW(quiz::checkAnswers(state, window), EConvertError);
    EXPECT_EQ(platform.calls, before);
    EXPECT_EQ(window.messages.size(), 1u);

    window.type({u8"83886080", u8"10485760", u8"10240", u8"10"});
    quiz::checkAnswers(state, window);
    session->changed(state);
    session->changed(state);
    paint();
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
        bool codeAsked; // after each call, or only the first
    };
    const Case cases[] = {
        {"true, code 0", "true", "0", false, false, true, false},
        {"true, an empty code", "true", "", false, false, true, false},
        {"true, code null", "true", "null", false, false, true, false},
        {"true, a stale 101", "true", "101", false, false, true, false},
        {"true, no code at all", "true", std::nullopt, true, false, true, false},
        {"false with code 0", "true", "0", false, true, false, false},
        // An answer that is neither word: the code decides, and only a
        // number other than 0 refuses.
        {"undefined, code 0", "undefined", "0", false, false, true, true},
        {"undefined, no code", "undefined", std::nullopt, true, false, true, true},
        {"undefined, code 101", "undefined", "101", false, false, false, true},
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
        int answered = 0;
        for (const Call& call : platform.calls)
            answered += call.function != "LMSGetValue";
        EXPECT_EQ(platform.errorsAsked, c.codeAsked ? answered : 0) << c.what;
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
        session->changed(state);
        paint();
    }
    EXPECT_EQ(platform.model["cmi.interactions.14.student_response"], std::string(quiz::longestAnswerKept, '0'));
    EXPECT_LE(quiz::longestAnswerKept, 255u);
    EXPECT_EQ(platform.model["cmi.interactions.14.result"], "correct");
}

// A test played through the rules, saved and restored at every stage,
// against the window it was played in.
TEST(SavedTest, ComesBackAsItWasAtEveryStage)
{
    quiz::State state = stateDrawing({0, 4, 2, 9});
    FakeWindow window;
    const std::array<std::array<const char8_t*, 4>, 4> typed = {{
        {u8"8388608", u8"1048576", u8"1024", u8"1"},
        {u8"41943040", u8"5242881", u8"05120", u8"5"},
        {u8"+25165824", u8"3145728", u8"3", u8"3"},
        {u8"83886080", u8"10485760", u8"10240", u8"10"},
    }};
    auto same = [&](const char* stage) {
        quiz::State restored = stateDrawing({7});
        ASSERT_TRUE(quiz::restoreTest(quiz::saveTest(state), restored)) << stage;
        EXPECT_EQ(quiz::saveTest(restored), quiz::saveTest(state)) << stage;
        EXPECT_EQ(std::tuple(restored.questionNumber, restored.tally, restored.bits, restored.megabytes),
                  std::tuple(state.questionNumber, state.tally, state.bits, state.megabytes)) << stage;
        FakeWindow shown;
        quiz::showTest(restored, shown);
        EXPECT_EQ(shown.screen(), window.screen()) << stage;
        EXPECT_TRUE(shown.outcomes.empty()) << stage;
    };
    same("before the first question");
    for (int question = 0; question < 4; ++question) {
        quiz::setUpQuestion(state, window);
        same("a question opened");
        window.type(typed[question]);
        quiz::checkAnswers(state, window);
        same("a question checked");
    }
    EXPECT_EQ(state.tally, 14);
}

TEST(SavedTest, AWholeTestOfTheLongestAnswersFitsWhatAPlatformKeeps)
{
    quiz::State state = stateDrawing({0});
    FakeWindow window;
    const AnsiString longest = AnsiString::FromBytes(std::string(32763, '0') + "1024");
    for (int question = 0; question < 4; ++question) {
        quiz::setUpQuestion(state, window);
        window.type({u8"8388608", u8"1048576", u8"1024", u8"1"});
        for (std::size_t row = 0; row < 4; ++row)
            window.fields[row] = AnsiString::FromBytes(std::string(32767 - window.fields[row].Length(), '0')) +
                                 window.fields[row];
        quiz::checkAnswers(state, window);
    }
    EXPECT_EQ(state.tally, 16);
    const AnsiString saved = quiz::saveTest(state);
    EXPECT_LE(saved.Length(), 4096u);
    quiz::State restored;
    ASSERT_TRUE(quiz::restoreTest(saved, restored));
    EXPECT_EQ(restored.tally, 16);
    EXPECT_TRUE(quiz::testOver(restored));
}

TEST(SavedTest, AnyOtherTextIsNoTest)
{
    const std::string four = "+1:1+1:1+1:1+1:1";
    const std::string bad[] = {
        "",
        "talvex1|",
        "talvex2|0||",
        "talvex1|0|",
        "talvex1|5|1,1,1,1,1|",
        "talvex1|1|0|",
        "talvex1|1|11|",
        "talvex1|2|1|",
        "talvex1|1|1,|",
        "talvex1|1|1|+1:1",
        "talvex1|1|1|+3:12+1:1+1:1+1:1",
        "talvex1|1|1|*1:1+1:1+1:1+1:1",
        "talvex1|1|1|+241:" + std::string(241, '0') + "+1:1+1:1+1:1",
        "talvex1|1|1|" + four + four,
        "talvex1|2|1,1|",
        "talvex1|1|1|+x:1+1:1+1:1+1:1",
    };
    for (const std::string& text : bad) {
        quiz::State state = stateDrawing({0});
        state.questionNumber = 2;
        EXPECT_FALSE(quiz::restoreTest(AnsiString::FromBytes(text), state)) << text;
        EXPECT_EQ(state.questionNumber, 2) << text;
    }
    quiz::State state;
    EXPECT_TRUE(quiz::restoreTest(AnsiString::FromBytes("talvex1|1|1|" + four), state));
    EXPECT_EQ(state.tally, 4);
}

// The platform between two visits: what it kept, handed back on return.
FakeRunTime returnTo(const FakeRunTime& left)
{
    FakeRunTime platform;
    platform.model = left.model;
    platform.model["cmi.core.entry"] = left.model.at("cmi.core.exit") == "suspend" ? "resume" : "";
    return platform;
}

TEST_F(PlatformTest, AReturnToTheAttemptFindsTheTestAsItWasLeft)
{
    struct Case {
        const char* what;
        bool openedThird;   // left with question 3 opened and typed in, not checked
        bool samePlatform;  // the platform lets the reloaded page initialise again
        const char* question;
        const char* score;
    };
    for (const Case& c : {Case{"after question 2", false, false, "2)", "7 баллов"},
                          Case{"in question 3", true, false, "3)", "7 баллов"},
                          Case{"initialised again", true, true, "3)", "7 баллов"}}) {
        platform = FakeRunTime();
        state = stateDrawing({0, 4, 2, 9});
        window = FakeWindow();
        start();
        answer({u8"8388608", u8"1048576", u8"1024", u8"1"});
        answer({u8"41943040", u8"5242880", u8"5120", u8"6"});
        if (c.openedThird) {
            newQuestion();
            window.type({u8"1", u8"3145728", u8"3072", u8"3"});
        }
        session->leave();
        EXPECT_EQ(platform.model["cmi.core.exit"], "suspend") << c.what;

        if (!c.samePlatform)
            platform = returnTo(platform);
        state = stateDrawing({7});
        window = FakeWindow();
        start();
        ASSERT_TRUE(session->resume(state)) << c.what;
        quiz::showTest(state, window);
        EXPECT_EQ(window.questionLabel.ToUtf8(), c.question) << c.what;
        EXPECT_EQ(window.scoreLabel.ToUtf8(), c.score) << c.what;
        // Typed but not checked: not kept.
        EXPECT_EQ(window.fields[0].ToUtf8(), c.openedThird ? "" : "41943040") << c.what;
        EXPECT_EQ(window.checkShown, c.openedThird) << c.what;
        if (c.openedThird) {
            EXPECT_EQ(window.fields[2].ToUtf8(), "3072") << c.what;
        } else {
            quiz::setUpQuestion(state, window);
            session->changed(state);
        }
        // Right from here on, whatever was drawn.
        for (int question = 3; question <= 4; ++question) {
            if (question == 4)
                newQuestion();
            for (std::size_t row = 0; row < 4; ++row)
                window.fields[row] = IntToStr(state.*quiz::unitRows[row].value);
            quiz::checkAnswers(state, window);
            session->changed(state);
            paint();
        }
        session->leave();
        EXPECT_EQ(window.gradeLabel.ToUtf8(), "5") << c.what;
        EXPECT_EQ(platform.model["cmi.core.score.raw"], "93.75") << c.what;
        EXPECT_EQ(platform.model["cmi.core.lesson_status"], "passed") << c.what;
        EXPECT_EQ(platform.model["cmi.core.exit"], "") << c.what;
        // The amounts of the first visit, and of this one after.
        EXPECT_EQ(platform.model["cmi.interactions.7.correct_responses.0.pattern"], "5") << c.what;
        EXPECT_EQ(platform.model["cmi.interactions.11.correct_responses.0.pattern"], c.openedThird ? "3" : "8")
            << c.what;
        EXPECT_EQ(platform.model["cmi.interactions.15.correct_responses.0.pattern"], "8") << c.what;
        EXPECT_EQ(platform.model["cmi.interactions.7.student_response"], "6") << c.what;
        int scores = 0;
        for (const Call& call : platform.setValues())
            scores += call.arguments[0] == "cmi.core.score.raw";
        EXPECT_EQ(scores, 1) << c.what;
    }
}

TEST_F(PlatformTest, AFinishedAttemptOpenedAgainShowsItsEndAndTellsNothing)
{
    start();
    playWith({0, 1, 0, 3});
    session->leave();
    const FakeRunTime finished = platform;
    for (const char* status : {"passed", "failed", "completed"}) {
        platform = returnTo(finished);
        platform.model["cmi.core.lesson_status"] = status;
        platform.model["cmi.core.entry"] = "resume";
        state = stateDrawing({7});
        window = FakeWindow();
        start();
        ASSERT_TRUE(session->resume(state)) << status;
        quiz::showTest(state, window);
        EXPECT_EQ(std::tuple(window.gradeLabel.ToUtf8(), window.scoreLabel.ToUtf8(), window.newShown,
                             window.checkShown, window.fields[3].ToUtf8()),
                  std::tuple("4", "12 баллов", false, false, "11")) << status;
        session->changed(state);
        paint();
        session->leave();
        EXPECT_EQ(platform.setValues(), std::vector<Call>{}) << status;
        EXPECT_EQ(platform.count("LMSFinish"), 1) << status;
        EXPECT_EQ(platform.model["cmi.core.score.raw"], "75") << status;
    }
    // Finished with nothing of its test kept: the end by its score, when
    // it is one; otherwise a test that tells nothing either.
    for (const char* score : {"75", "", "33.3"}) {
        platform = FakeRunTime();
        platform.model["cmi.core.lesson_status"] = "passed";
        platform.model["cmi.core.score.raw"] = score;
        state = stateDrawing({0, 4, 2, 9});
        window = FakeWindow();
        start();
        EXPECT_FALSE(session->resume(state)) << score;
        EXPECT_EQ(session->finishedTally(), *score == '7' ? std::optional(12) : std::nullopt) << score;
        playWith({0, 0, 0, 0});
        session->leave();
        EXPECT_EQ(platform.setValues(), std::vector<Call>{}) << score;
    }
    FakeWindow end;
    quiz::showEnd(12, end);
    EXPECT_EQ(std::tuple(end.gradeLabel.ToUtf8(), end.scoreLabel.ToUtf8(), end.newShown, end.checkShown),
              std::tuple("4", "12 баллов", false, false));
}

TEST_F(PlatformTest, TheGradeShowsBeforeASlowPlatformHearsOfItAndLeavingSendsTheRest)
{
    platform.perCall = 200ms;
    start();
    answer({u8"8388608", u8"1048576", u8"1024", u8"1"});
    answer({u8"41943040", u8"5242880", u8"5120", u8"5"});
    answer({u8"25165824", u8"3145728", u8"3072", u8"3"});
    newQuestion();
    window.type({u8"83886080", u8"10485760", u8"10240", u8"10"});
    const std::size_t before = platform.calls.size();
    quiz::checkAnswers(state, window);
    session->changed(state);
    EXPECT_EQ(window.gradeLabel.ToUtf8(), "5");
    EXPECT_EQ(platform.calls.size(), before);
    // A step per frame: the kept test, then the result's core, then the
    // interactions one by one.
    for (int frame = 0; frame < 4; ++frame) {
        const std::vector<std::function<void()>> works = std::exchange(waiting, {});
        ASSERT_EQ(works.size(), 1u);
        works.front()();
    }
    EXPECT_EQ(platform.model["cmi.core.score.raw"], "100");
    EXPECT_EQ(platform.model["cmi.interactions.1.result"], "correct");
    EXPECT_EQ(platform.model.count("cmi.interactions.2.id"), 0u);
    session->leave();
    EXPECT_EQ(platform.model["cmi.interactions.15.result"], "correct");
    EXPECT_EQ(platform.count("LMSCommit"), 1);
    EXPECT_EQ(platform.calls.back().function, "LMSFinish");
    EXPECT_NE(platform.model["cmi.core.exit"], "suspend");
    // What was left waiting for a frame has nothing more to send.
    const std::size_t finished = platform.calls.size();
    paint();
    EXPECT_EQ(platform.calls.size(), finished);
}

TEST_F(PlatformTest, APageKeptToBeShownAgainCommitsAndGoesOn)
{
    start();
    answer({u8"8388608", u8"1048576", u8"1024", u8"1"});
    answer({u8"41943040", u8"5242880", u8"5120", u8"5"});
    session->hidden(false);
    EXPECT_EQ(std::vector<Call>(platform.calls.end() - 2, platform.calls.end()),
              (std::vector<Call>{{"LMSSetValue", {"cmi.core.exit", "suspend"}}, {"LMSCommit", {""}}}));
    // Back from the cache: the rest of the test still counts.
    answer({u8"25165824", u8"3145728", u8"3072", u8"3"});
    answer({u8"83886080", u8"10485760", u8"10240", u8"1"});
    EXPECT_EQ(platform.model["cmi.core.score.raw"], "93.75");
    EXPECT_EQ(platform.count("LMSFinish"), 0);
    session->hidden(false);
    session->hidden(true);
    EXPECT_EQ(platform.count("LMSFinish"), 1);
    EXPECT_EQ(platform.model["cmi.core.lesson_status"], "passed");
    EXPECT_EQ(platform.model["cmi.core.exit"], "");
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
        session.changed(state);
    }
    session.leave();
    EXPECT_EQ(window.gradeLabel.ToUtf8(), "5");
}

} // namespace
