#include <gtest/gtest.h>

#include "app/ProgramArguments.h"

// Files are what is left of the command line once options, and the values of
// Qt's options that take one, are set aside; a relative name is taken from
// the working folder.
TEST(FilesOnCommandLine, LeavesOptionsAndTheirValuesAsideAndResolvesAgainstTheFolder) {
    const struct {
        const char* name;
        QStringList arguments;
        QStringList files;
    } cases[] = {
        {"nominal: a relative name", {"notes.txt"}, {"/work/here/notes.txt"}},
        {"nominal: an absolute name", {"/tmp/a b.txt"}, {"/tmp/a b.txt"}},
        {"Qt option with its value", {"-style", "fusion", "notes.txt"}, {"/work/here/notes.txt"}},
        {"Qt option with =", {"-style=fusion", "notes.txt"}, {"/work/here/notes.txt"}},
        {"double dash form", {"--platform", "xcb", "../up.txt"}, {"/work/up.txt"}},
        {"option without value", {"-reverse", "notes.txt"}, {"/work/here/notes.txt"}},
        {"after -- a dash is a name", {"--", "-odd.txt"}, {"/work/here/-odd.txt"}},
        {"robustness: nothing", {}, {}},
        {"robustness: an option's value missing", {"-style"}, {}},
        {"several files in order", {"a.txt", "b.txt"}, {"/work/here/a.txt", "/work/here/b.txt"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilesOnCommandLine(c.arguments, QStringLiteral("/work/here")), c.files) << c.name;
    }
}
