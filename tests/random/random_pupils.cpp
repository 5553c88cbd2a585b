// SPDX-License-Identifier: GPL-3.0-or-later
// Plays random pupils on the back end this program is built with and
// prints every step's screen, for the judge (tests/random/judge.py) to
// compare with the recording back end's.
//
//   random_pupils --seeds FIRST:COUNT --steps N [--budget SECONDS] [--conventions LIST]
//   random_pupils --replay FILE [--conventions LIST]
//   random_pupils --replay-text TEXT [--conventions LIST]
//
// A replayed FILE has "seed N" on its first line, then one action a line;
// TEXT is the same, percent-encoded (a page has no files, and its command
// line is split at spaces).
// The output's first line names the conventions in which the back end
// differs from Windows; the recording back end, given them, follows them.

#include "random/Session.h"

#include "vcl/Forms.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <iostream>
#include <string>

namespace {

const std::pair<const char*, bool driver::Conventions::*> conventionNames[] = {
    {"up-down-ignored", &driver::Conventions::upDownIgnored},
    {"up-down-to-ends", &driver::Conventions::upDownToEnds},
    {"words-of-its-own", &driver::Conventions::wordsOfItsOwn},
    {"arrow-collapses-selection", &driver::Conventions::arrowCollapsesSelection},
    {"not-at-designed-places", &driver::Conventions::notAtDesignedPlaces},
    {"no-double-clicks", &driver::Conventions::noDoubleClicks},
};

std::string percentDecoded(const std::string& text)
{
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 2 < text.size()) {
            decoded += static_cast<char>(std::stoi(text.substr(at + 1, 2), nullptr, 16));
            at += 2;
        } else {
            decoded += text[at];
        }
    }
    return decoded;
}

int usage()
{
    std::cerr << "usage: random_pupils --seeds FIRST:COUNT --steps N [--budget SECONDS]\n"
                 "       random_pupils --replay FILE\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t first = 1, count = 1;
    int steps = 40;
    double budget = 0;
    std::string replay;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--seeds") {
            const std::size_t colon = value.find(':');
            if (colon == std::string::npos)
                return usage();
            first = std::stoull(value.substr(0, colon));
            count = std::stoull(value.substr(colon + 1));
        } else if (option == "--steps") {
            steps = std::stoi(value);
        } else if (option == "--budget") {
            budget = std::stod(value);
        } else if (option == "--replay") {
            std::ifstream in(value);
            if (!in) {
                std::cerr << value << ": cannot be read\n";
                return 2;
            }
            replay.assign(std::istreambuf_iterator<char>(in), {});
        } else if (option == "--replay-text") {
            replay = percentDecoded(value);
        } else if (option == "--conventions") {
            driver::Conventions followed;
            for (const auto& [name, member] : conventionNames)
                followed.*member = value.find(name) != std::string::npos;
            if (!driver::theDriver().follow(followed)) {
                std::cerr << "this back end has its own conventions\n";
                return 2;
            }
        } else {
            return usage();
        }
    }
    if (argc % 2 == 0)
        return usage();

    driver::Driver& ui = driver::theDriver();
    ui.prepare();
    Application->Initialize();
    ui.shortenDoubleClicks();
    std::ios::sync_with_stdio(false);
    std::cout << "conventions";
    for (const auto& [name, member] : conventionNames) {
        if (ui.conventions().*member)
            std::cout << ' ' << name;
    }
    std::cout << '\n';
    int code = 0;
    if (!replay.empty()) {
        std::istringstream in(replay);
        std::string line;
        std::uint64_t seed = 0;
        if (!std::getline(in, line) || line.rfind("seed ", 0) != 0) {
            std::cerr << "the actions' first line is not \"seed N\"\n";
            code = 2;
        } else {
            seed = std::stoull(line.substr(5));
            std::vector<pupils::Action> actions;
            while (std::getline(in, line)) {
                if (!line.empty())
                    actions.push_back(line);
            }
            pupils::Session session(ui, seed);
            pupils::print(std::cout, seed, session.replay(actions));
        }
    } else {
        const auto start = std::chrono::steady_clock::now();
        std::uint64_t sessions = 0, played = 0;
        for (std::uint64_t seed = first; seed < first + count; ++seed) {
            if (budget > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > budget)
                break;
            pupils::Session session(ui, seed);
            const std::vector<pupils::Step> taken = session.runRandom(steps);
            pupils::print(std::cout, seed, taken);
            ++sessions;
            played += taken.size();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cerr << "sessions " << sessions << " steps " << played << " seconds " << seconds << " steps/s "
                  << static_cast<long long>(seconds > 0 ? played / seconds : 0) << '\n';
    }
    std::cout.flush();
    ui.finish(code == 0);
    Application->Terminate();
    return code;
}
