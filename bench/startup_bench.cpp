// Start-up benchmark: runs each driver many times, in turn, and measures
// the time from just before exec to its first painted frame, and its peak
// resident memory. Prints medians and the ratios of the first driver to the
// others, all measured in this one run.
//
//   startup_bench RUNS NAME=DRIVER [NAME=DRIVER ...]
//
// The drivers print the CLOCK_MONOTONIC moment of their first paint.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StartupBench.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using bench::Program;

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool readAll(int fd, std::string& out)
{
    char buffer[256];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

// One start of a driver: milliseconds to first paint and peak MiB, or false.
bool runOnce(const Program& driver, double& paintMs, double& peakMiB)
{
    int startPipe[2], outputPipe[2];
    if (pipe(startPipe) != 0 || pipe(outputPipe) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        close(startPipe[0]);
        close(outputPipe[0]);
        dup2(outputPipe[1], STDOUT_FILENO);
        const long long start = monotonicNs();
        if (write(startPipe[1], &start, sizeof start) != sizeof start)
            _exit(126);
        close(startPipe[1]);
        execl(driver.path.c_str(), driver.path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(startPipe[1]);
    close(outputPipe[1]);
    long long start = 0;
    const bool started = read(startPipe[0], &start, sizeof start) == sizeof start;
    std::string output;
    const bool read = readAll(outputPipe[0], output);
    close(startPipe[0]);
    close(outputPipe[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!started || !read || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.empty()) {
        std::fprintf(stderr, "%s did not paint (status %d)\n", driver.name.c_str(), status);
        return false;
    }
    paintMs = static_cast<double>(std::atoll(output.c_str()) - start) / 1e6;
    peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: startup_bench RUNS NAME=DRIVER [NAME=DRIVER ...]\n", stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Program> drivers;
    if (!bench::ParsePrograms(argc, argv, 2, drivers))
        return 2;
    if (!bench::MeasureAlternating(drivers, runs, runOnce))
        return 1;

    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("platform %s, %d alternating runs each\n", platform ? platform : "(default)", runs);
    bench::PrintReport(drivers);
    return 0;
}
