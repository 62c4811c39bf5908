#pragma once

#include <string>
#include <string_view>

// The value of one key of an INI text, in plain C++ for the command-line
// converter, found by the rules TIniFile (IniFile.h) reads by: every kind of
// line break ends a line, blanks around names, keys and values are dropped,
// ";" starts a comment line, sections and keys match without regard to
// letter case, and the first occurrence of a key wins. text is UTF-8;
// section and key are ASCII. fallback when the key is not there.
std::string IniValueUtf8(std::string_view text, std::string_view section, std::string_view key,
                         std::string fallback);
