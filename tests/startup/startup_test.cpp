// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up, run as the pupil starts it: the probe linked
// into its main block reports what was set up when the window system
// started and when the window was first shown.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Started {
    int status = -1;
    std::vector<std::string> lines;
};

Started start()
{
    Started run;
    FILE* output = popen(TALVEX_STARTUP_PROBE, "r");
    if (!output)
        return run;
    char line[512];
    while (std::fgets(line, sizeof line, output)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        run.lines.push_back(text);
    }
    run.status = pclose(output);
    return run;
}

std::string after(const Started& run, const std::string& prefix)
{
    for (const std::string& line : run.lines) {
        if (line.starts_with(prefix))
            return line.substr(prefix.size());
    }
    return "(no line " + prefix + ")";
}

TEST(StartUp, TheProgramSetsUpItsTestThenOpensItsWindowAndEndsWhenItIsClosed)
{
    const Started first = start(), second = start();
    for (const Started* run : {&first, &second}) {
        ASSERT_TRUE(WIFEXITED(run->status)) << run->status;
        EXPECT_EQ(WEXITSTATUS(run->status), 0);
        // Before any window: the test at question 0 with nothing scored.
        EXPECT_TRUE(after(*run, "window system started: ").starts_with("question 0, tally 0, form none, draws "))
            << after(*run, "window system started: ");
        EXPECT_EQ(after(*run, "title: "), reinterpret_cast<const char*>(u8"Тальвекс"));
        EXPECT_EQ(after(*run, "window: "), reinterpret_cast<const char*>(u8"Тест Тальвекс"));
        EXPECT_EQ(after(*run, "main form shown: "), "yes");
    }
    // The generator was seeded from the clock before the window system
    // started: its draws then are neither the unseeded ones nor the same twice.
    const auto draws = [](const Started& run) {
        const std::string line = after(run, "window system started: ");
        return line.substr(line.find("draws ") + 6);
    };
    std::mt19937 unseeded;
    std::uniform_int_distribution<int> draw(0, 999999);
    std::ostringstream expectedUnseeded;
    for (int i = 0; i < 4; ++i)
        expectedUnseeded << (i ? " " : "") << draw(unseeded);
    EXPECT_NE(draws(first), expectedUnseeded.str()) << "not seeded";
    EXPECT_NE(draws(first), draws(second)) << "seeded with a constant";
}

} // namespace
