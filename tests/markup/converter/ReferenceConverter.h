#pragma once

#include <string>

// An independent converter for comparison: every rule a regular expression
// run by RE2 exactly as the rule is written, one full replacement pass after
// the other, the [no] loop as a loop. Deliberately slow and plain.
std::string ReferenceIb2Html(const std::string& message, const std::string& imageServerBase);
