// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up benchmark: runs each driver many times, in turn, and measures
// the time from just before exec to its first painted frame, and its peak
// resident memory. Prints medians and the ratios of the first driver to the
// others, all measured in this one run.
//
//   startup_bench [--cold FILES] [--wine] RUNS NAME=DRIVER [NAME=DRIVER ...]
//
// The drivers print the CLOCK_MONOTONIC moment of their first paint. With
// --wine they are Windows programs, started with --first-paint through
// Wine's loader ($WINELOADER, in a prefix whose server and desktop already
// run: bench/windows.sh), and print the Unix time of it. With
// --cold, the files listed in FILES (one path a line: the drivers' own
// libraries and fonts) are dropped from the page cache before every start,
// as after a reboot; nothing else is, and pages that running programs have
// mapped stay, which the output counts.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StartupBench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

using bench::Program;

// One start: the command run with the moment just before exec taken on
// `clock` in the child, the clock its first-paint line is printed in.
// Milliseconds to that line and peak MiB, or false. The line is read, not
// the output to its end: a process the driver starts (Wine's desktop)
// may hold the pipe open long after.
bool runOnce(const std::vector<std::string>& command, clockid_t clock, const Program& driver, double& paintMs,
             double& peakMiB)
{
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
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
        timespec now{};
        clock_gettime(clock, &now);
        const long long start = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        if (write(startPipe[1], &start, sizeof start) != sizeof start)
            _exit(126);
        close(startPipe[1]);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    close(startPipe[1]);
    close(outputPipe[1]);
    long long start = 0;
    const bool started = read(startPipe[0], &start, sizeof start) == sizeof start;
    std::string line;
    char buffer[256];
    for (ssize_t got; line.find('\n') == std::string::npos && (got = read(outputPipe[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, static_cast<std::size_t>(got));
    close(startPipe[0]);
    close(outputPipe[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || line.find('\n') == std::string::npos) {
        std::fprintf(stderr, "%s did not paint (status %d)\n", driver.name.c_str(), status);
        return false;
    }
    paintMs = static_cast<double>(std::atoll(line.c_str()) - start) / 1e6;
    peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    return true;
}

struct Residency {
    long resident = 0, pages = 0;
};

// Drops each file's pages from the page cache and counts those that stay.
Residency evict(const std::vector<std::string>& files)
{
    Residency left;
    const long pageSize = sysconf(_SC_PAGESIZE);
    for (const std::string& path : files) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (fstat(fd, &info) == 0 && info.st_size > 0) {
            posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            void* map = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
            if (map != MAP_FAILED) {
                const std::size_t pages = (static_cast<std::size_t>(info.st_size) + pageSize - 1) / pageSize;
                std::vector<unsigned char> inCore(pages);
                if (mincore(map, static_cast<std::size_t>(info.st_size), inCore.data()) == 0) {
                    left.pages += static_cast<long>(pages);
                    left.resident += std::count_if(inCore.begin(), inCore.end(), [](unsigned char c) { return c & 1; });
                }
                munmap(map, static_cast<std::size_t>(info.st_size));
            }
        }
        close(fd);
    }
    return left;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> coldFiles;
    const char* wineLoader = nullptr;
    int first = 1;
    for (bool option = true; option && first < argc;) {
        const std::string argument = argv[first];
        if (argument == "--cold" && first + 1 < argc) {
            std::ifstream list(argv[first + 1]);
            for (std::string path; std::getline(list, path);) {
                if (!path.empty())
                    coldFiles.push_back(path);
            }
            first += 2;
        } else if (argument == "--wine") {
            wineLoader = std::getenv("WINELOADER");
            if (!wineLoader) {
                std::fputs("startup_bench: --wine needs WINELOADER\n", stderr);
                return 2;
            }
            ++first;
        } else {
            option = false;
        }
    }
    if (argc < first + 2) {
        std::fputs("usage: startup_bench [--cold FILES] [--wine] RUNS NAME=DRIVER [NAME=DRIVER ...]\n", stderr);
        return 2;
    }
    const int runs = std::atoi(argv[first]);
    std::vector<Program> drivers;
    if (!bench::ParsePrograms(argc, argv, first + 1, drivers))
        return 2;
    Residency leftCached;
    const auto run = [&](const Program& driver, double& paintMs, double& peakMiB) {
        if (!coldFiles.empty()) {
            const Residency left = evict(coldFiles);
            leftCached.resident += left.resident;
            leftCached.pages += left.pages;
        }
        // Windows programs print the system time, Wine's clock.
        if (wineLoader)
            return runOnce({wineLoader, driver.path, "--first-paint"}, CLOCK_REALTIME, driver, paintMs, peakMiB);
        return runOnce({driver.path}, CLOCK_MONOTONIC, driver, paintMs, peakMiB);
    };
    if (!bench::MeasureAlternating(drivers, runs, run))
        return 1;

    const char* platform = wineLoader ? "Wine" : std::getenv("QT_QPA_PLATFORM");
    std::printf("platform %s, %d alternating runs each%s\n", platform ? platform : "(default)", runs,
                coldFiles.empty() ? "" : ", cold: the drivers' files dropped from the page cache before each");
    if (!coldFiles.empty()) {
        std::printf("%zu files; after dropping, %.1f %% of their pages stayed cached (mapped by running programs)\n",
                    coldFiles.size(), leftCached.pages ? 100.0 * leftCached.resident / leftCached.pages : 0.0);
    }
    bench::PrintReport(drivers);
    return 0;
}
