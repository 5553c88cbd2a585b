// SPDX-License-Identifier: GPL-3.0-or-later
// The guides' grade tables and the platform's letter bounds against the
// rules' own bands, so that a change to the rules cannot leave a teacher
// reading the wrong grades.
//
//   guide_tables_test GUIDE.md...
//
// Each guide must hold both tables: points to grade («баллы | оценка»,
// "points | grade") and the letters with their boundaries in per cent of
// the most a test scores («буквенная оценка | граница буквенной оценки»,
// "grade letter | letter grade boundary").
#include "quiz/Quiz.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Table {
    std::vector<std::string> head;
    std::vector<std::vector<std::string>> rows;
    int line;
};

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::vector<std::string> cells(std::string row)
{
    row = trimmed(row);
    if (!row.empty() && row.front() == '|')
        row.erase(0, 1);
    if (!row.empty() && row.back() == '|')
        row.pop_back();
    std::vector<std::string> out;
    std::stringstream in(row);
    for (std::string cell; std::getline(in, cell, '|');)
        out.push_back(trimmed(cell));
    return out;
}

// Markdown tables, indented ones in lists too.
std::vector<Table> tablesIn(const std::string& path)
{
    std::ifstream in(path);
    std::vector<Table> tables;
    std::vector<std::string> block;
    int line = 0, start = 0;
    auto flush = [&] {
        if (block.size() >= 2) {
            Table table{cells(block[0]), {}, start};
            for (std::size_t i = 2; i < block.size(); ++i)
                table.rows.push_back(cells(block[i]));
            tables.push_back(table);
        }
        block.clear();
    };
    for (std::string text; std::getline(in, text);) {
        ++line;
        if (trimmed(text).rfind('|', 0) == 0) {
            if (block.empty())
                start = line;
            block.push_back(text);
        } else {
            flush();
        }
    }
    flush();
    return tables;
}

bool headIs(const Table& table, const char* first, const char* second)
{
    return table.head.size() == 2 && table.head[0] == first && table.head[1] == second;
}

int failures = 0;

void fail(const std::string& path, int line, const std::string& what)
{
    std::cerr << path << ":" << line << ": " << what << "\n";
    ++failures;
}

// "14–16 | 5": every tally of the range earns that grade, and the rows
// take in each tally from 0 to the most a test scores once.
void checkGradeTable(const std::string& path, const Table& table)
{
    const std::regex range("(\\d+)(?:–|-)(\\d+)");
    std::map<int, int> seen;
    for (const auto& row : table.rows) {
        std::smatch m;
        if (row.size() != 2 || !std::regex_match(row[0], m, range)) {
            fail(path, table.line, "a row that is not «FROM–TO | GRADE»");
            continue;
        }
        const int grade = std::stoi(row[1]);
        for (int tally = std::stoi(m[1]); tally <= std::stoi(m[2]); ++tally) {
            ++seen[tally];
            if (quiz::gradeOf(tally) != grade)
                fail(path, table.line, std::to_string(tally) + " points give a " + std::to_string(quiz::gradeOf(tally))
                                           + ", the guide says " + row[1]);
        }
    }
    for (int tally = 0; tally <= quiz::pointsPerTest; ++tally) {
        if (seen[tally] != 1)
            fail(path, table.line, std::to_string(tally) + " points are in " + std::to_string(seen[tally]) + " rows");
    }
    if (seen.size() != static_cast<std::size_t>(quiz::pointsPerTest) + 1)
        fail(path, table.line, "rows beyond the " + std::to_string(quiz::pointsPerTest) + " points of a test");
}

// "5 | 87,5 %": a letter from the lowest tally of its grade, in per cent of
// the most a test scores, as the platform gets the score; each grade once.
void checkLetterTable(const std::string& path, const Table& table)
{
    const std::regex percent("(\\d+)(?:[.,](\\d+))? %");
    std::map<int, int> seen;
    for (const auto& row : table.rows) {
        std::smatch m;
        if (row.size() != 2 || !std::regex_match(row[1], m, percent)) {
            fail(path, table.line, "a row that is not «GRADE | BOUND %»");
            continue;
        }
        const int grade = std::stoi(row[0]);
        ++seen[grade];
        const double bound = std::stod(m[1].str() + (m[2].matched ? "." + m[2].str() : std::string()));
        int lowest = -1;
        for (int tally = quiz::pointsPerTest; tally >= 0; --tally) {
            if (quiz::gradeOf(tally) == grade)
                lowest = tally;
        }
        if (lowest < 0) {
            fail(path, table.line, "no tally earns a " + row[0]);
            continue;
        }
        const double expected = 100.0 * lowest / quiz::pointsPerTest;
        if (std::fabs(bound - expected) > 1e-9) {
            std::ostringstream what;
            what << "the letter " << grade << " starts at " << expected << " %, the guide says " << row[1];
            fail(path, table.line, what.str());
        }
    }
    std::map<int, bool> grades;
    for (int tally = 0; tally <= quiz::pointsPerTest; ++tally)
        grades[quiz::gradeOf(tally)] = true;
    for (const auto& [grade, earned] : grades) {
        if (seen[grade] != 1)
            fail(path, table.line, "the grade " + std::to_string(grade) + " is in " + std::to_string(seen[grade]) + " rows");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: guide_tables_test GUIDE.md...\n";
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        bool grades = false, letters = false;
        for (const Table& table : tablesIn(path)) {
            if (headIs(table, "баллы", "оценка") || headIs(table, "points", "grade")) {
                checkGradeTable(path, table);
                grades = true;
            } else if (headIs(table, "буквенная оценка", "граница буквенной оценки")
                       || headIs(table, "grade letter", "letter grade boundary")) {
                checkLetterTable(path, table);
                letters = true;
            }
        }
        if (!grades)
            fail(path, 0, "no grade table («баллы | оценка» or \"points | grade\")");
        if (!letters)
            fail(path, 0, "no table of letters and their boundaries");
    }
    if (failures == 0)
        std::cout << "the guides' grade tables and letter bounds are the rules' own\n";
    return failures == 0 ? 0 : 1;
}
