#pragma once

#include <ostream>
#include <string>
#include <vector>

// Conversion cases kept in plain case files (tests/markup/converter/cases/*.txt); the
// notation is described at the top of each file.
struct ConverterCase {
    std::string file;
    int line = 0;  // of the case's heading
    std::string title;
    std::string input;
    std::string expected;
};

// For test names and failure reports: where the case is written.
void PrintTo(const ConverterCase& c, std::ostream* out);

// Reads a case file; throws std::runtime_error on a malformed one.
std::vector<ConverterCase> LoadCaseFile(const std::string& path);

// The text with its control characters made visible in the file notation.
std::string Visible(const std::string& text);

// Where two texts part, with some context on both sides, for a failure report.
std::string DescribeDifference(const std::string& expected, const std::string& actual);
