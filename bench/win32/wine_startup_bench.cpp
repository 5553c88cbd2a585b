// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up benchmark under Wine: starts each Windows program many times, in
// turn, through Wine's loader ($WINELOADER, in a prefix whose server already
// runs), and measures the time from just before exec to its first painted
// window, and its peak resident memory. Prints medians and the ratios of
// the first program to the others, all measured in this one run.
//
//   wine_startup_bench RUNS NAME=PROGRAM.exe [NAME=PROGRAM.exe ...]
//
// The programs, started with --first-paint, print the Unix time of their
// first paint in nanoseconds and end (bench/win32/empty_window.cpp).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../StartupBench.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using bench::Program;

long long realtimeNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool runOnce(const char* loader, const Program& program, double& paintMs, double& peakMiB)
{
    int output[2];
    if (pipe(output) != 0)
        return false;
    const long long start = realtimeNs();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        close(output[0]);
        dup2(output[1], STDOUT_FILENO);
        execl(loader, loader, program.path.c_str(), "--first-paint", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(output[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
        std::fprintf(stderr, "%s did not paint (status %d)\n", program.name.c_str(), status);
        return false;
    }
    paintMs = static_cast<double>(std::atoll(text.c_str()) - start) / 1e6;
    peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const char* loader = std::getenv("WINELOADER");
    if (argc < 3 || !loader) {
        std::fputs("usage: WINELOADER=… wine_startup_bench RUNS NAME=PROGRAM.exe [NAME=PROGRAM.exe ...]\n", stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Program> programs;
    if (!bench::ParsePrograms(argc, argv, 2, programs))
        return 2;
    const auto start = [loader](const Program& program, double& paintMs, double& peakMiB) {
        return runOnce(loader, program, paintMs, peakMiB);
    };
    if (!bench::MeasureAlternating(programs, runs, start))
        return 1;

    std::printf("%d alternating runs each\n", runs);
    bench::PrintReport(programs);
    return 0;
}
