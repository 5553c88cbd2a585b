// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The start-up harness's bookkeeping (startup_bench.cpp): the programs
// named on the command line, the alternating rounds, medians, and the
// report with the ratios of the first program to the others.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Program {
    std::string name, path;
    std::vector<double> paintMs, peakMiB;
};

// NAME=PROGRAM arguments from argv[first] on; false after saying which is not.
inline bool ParsePrograms(int argc, char** argv, int first, std::vector<Program>& programs)
{
    for (int i = first; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto equals = argument.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "not NAME=PROGRAM: %s\n", argv[i]);
            return false;
        }
        programs.push_back({argument.substr(0, equals), argument.substr(equals + 1), {}, {}});
    }
    return true;
}

// Starts every program in turn, RUNS recorded rounds after two that warm
// the file cache and the window system's own; runOnce(program, paintMs,
// peakMiB) is one start. False as soon as a start fails.
template <typename RunOnce>
bool MeasureAlternating(std::vector<Program>& programs, int runs, RunOnce runOnce)
{
    constexpr int warmup = 2;
    for (int round = 0; round < warmup + runs; ++round) {
        for (Program& program : programs) {
            double paintMs = 0, peakMiB = 0;
            if (!runOnce(program, paintMs, peakMiB))
                return false;
            if (round >= warmup) {
                program.paintMs.push_back(paintMs);
                program.peakMiB.push_back(peakMiB);
            }
        }
    }
    return true;
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

inline void PrintReport(const std::vector<Program>& programs)
{
    std::printf("%-10s %28s %24s\n", "", "first paint ms: median (min-max)", "peak RSS MiB: median");
    for (const Program& program : programs) {
        const auto [least, most] = std::minmax_element(program.paintMs.begin(), program.paintMs.end());
        std::printf("%-10s %14.2f (%.2f-%.2f) %24.2f\n", program.name.c_str(), Median(program.paintMs), *least, *most,
                    Median(program.peakMiB));
    }
    const Program& first = programs.front();
    for (std::size_t i = 1; i < programs.size(); ++i) {
        std::printf("%s/%s: first paint %.3f, peak memory %.3f\n", first.name.c_str(), programs[i].name.c_str(),
                    Median(first.paintMs) / Median(programs[i].paintMs),
                    Median(first.peakMiB) / Median(programs[i].peakMiB));
    }
}

} // namespace bench
