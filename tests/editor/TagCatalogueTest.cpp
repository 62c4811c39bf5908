/*
 * Checks how a catalogue file is read and how a command name becomes the tag to write. Most tests
 * write a small file to a temporary folder, load it and query the result; the last one loads the
 * file from the source data folder. A lookup goes from the command to its entry in the actions and
 * then, if short tags are asked for, at most once through the abbreviations. A missing file and a
 * pipe both leave the catalogue without tags.
 */
#include <gtest/gtest.h>

#include "editor/TagCatalogue.h"
#include "tests/support/TestSupport.h"

namespace {

// The folder object goes out of scope on return, so the tests query only what Load has already
// taken in.
TTagCatalogue LoadCatalogue(const QByteArray& text) {
    TempProgramFolder folder;
    folder.Write(QStringLiteral("tags/Korvane.ini"), text);
    TTagCatalogue catalogue;
    catalogue.Load(folder.File(QStringLiteral("tags/Korvane.ini")));
    return catalogue;
}

}  // namespace

TEST(TagCatalogue, ReadingRules) {
    const TTagCatalogue c = LoadCatalogue(
        "[actions]\n"
        "ACT_FMT_BOLD = b\n"
        "act_Fmt_Italic=i=x\n"
        "act_Fmt_Code=\n"
        "act_Fmt_Quote\n"
        "act_Fmt_Center=center\n"
        "act_fmt_center=second\n"
        "[Other]\n"
        "act_Fmt_Small=s\n"
        "[Abbreviations]\n"
        "center = c\n");

    struct Case {
        const char* command;
        const char* tag;
    };
    const Case cases[] = {
        {"act_Fmt_Bold", "b"},         // keys match without regard to case
        {"act_Fmt_Italic", "i=x"},     // the value may hold "="
        {"act_Fmt_Code", ""},          // empty value: no entry
        {"act_Fmt_Quote", ""},         // no "=": key with empty value
        {"act_Fmt_Center", "center"},  // first occurrence wins
        {"act_Fmt_Small", ""},         // other sections are ignored
        {"act_Fmt_Striked", ""},       // missing key
    };
    for (const Case& k : cases) {
        // Qt treats a null and an empty string as equal, so "" in the table covers both a missing
        // key and a blank value.
        EXPECT_EQ(c.TagForCommand(QString::fromUtf8(k.command)), QString::fromUtf8(k.tag))
            << k.command;
    }
    // Abbreviation keys ignore case as well, and so do section names: "[actions]" and
    // "[Abbreviations]" here, capitals in the next test.
    EXPECT_EQ(c.ShortForm(QStringLiteral("CENTER")), QStringLiteral("c"));
    // The list keeps the file's order and each key's own spelling. Spaces around "=" are dropped,
    // a line without "=" is listed with one, and the second "act_fmt_center" is left out.
    EXPECT_EQ(c.Actions().Lines(),
              (QStringList{QStringLiteral("ACT_FMT_BOLD=b"), QStringLiteral("act_Fmt_Italic=i=x"),
                           QStringLiteral("act_Fmt_Code="), QStringLiteral("act_Fmt_Quote="),
                           QStringLiteral("act_Fmt_Center=center")}));
}

// The actions give the long form; an abbreviation replaces it only when short tags are asked for
// and its value is not empty.
TEST(TagCatalogue, ChoiceOfTheTagName) {
    const TTagCatalogue c = LoadCatalogue(
        "[ACTIONS]\n"
        "act_Fmt_Center=center\n"
        "act_Fmt_Bold=b\n"
        "act_Fmt_Quote=quote\n"
        "act_Fmt_Code=code\n"
        "[ABBREVIATIONS]\n"
        "center=c\n"
        "c=x\n"
        "quote=\n"
        "unused=u\n");

    struct Case {
        const char* command;
        bool shortTags;
        const char* tag;
    };
    const Case cases[] = {
        {"act_Fmt_Center", false, "center"},  // abbreviations not consulted
        {"act_Fmt_Center", true, "c"},        // one step only: not "x"
        {"act_Fmt_Bold", true, "b"},          // no abbreviation: long form
        {"act_Fmt_Quote", true, "quote"},     // empty abbreviation: long form
        {"act_Fmt_Striked", true, ""},        // no entry: the command does nothing
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.ChooseTag(QString::fromUtf8(k.command), k.shortTags), QString::fromUtf8(k.tag))
            << k.command << (k.shortTags ? " short" : " long");
    }
}

TEST(TagCatalogue, MissingFileGivesEmptyListsAndNoError) {
    // Created before Load, so that an error reported during loading would be recorded.
    ErrorRecorder recorder;
    TempProgramFolder folder;
    TTagCatalogue c;
    c.Load(folder.File(QStringLiteral("tags/Korvane.ini")));
    EXPECT_TRUE(c.Actions().IsEmpty());
    EXPECT_TRUE(c.Abbreviations().IsEmpty());
    EXPECT_TRUE(recorder.Errors().isEmpty());
}

// Only a non-empty value among the actions counts as a tag. Abbreviations alone do not, because
// ChooseTag starts from the actions, and a value of just a space counts as empty.
TEST(TagCatalogue, HasNoTagsWhenNoCommandWouldWriteOne) {
    TempProgramFolder folder;
    MakeFifo(folder.File(QStringLiteral("pipe.ini")));
    const struct {
        const char* name;
        const char* contents;  // nullptr: no such file
        bool noTags;
    } cases[] = {
        {"missing", nullptr, true},
        {"empty", "", true},
        {"abbreviations only", "[ABBREVIATIONS]\nb=b\n", true},
        {"only empty values", "[ACTIONS]\nact_Fmt_Bold=\nact_Fmt_Italic= \n", true},
        {"one tag", "[ACTIONS]\nact_Fmt_Bold=\nact_Fmt_Italic=i\n", false},
    };
    for (const auto& c : cases) {
        const QString path = folder.File(QString::fromUtf8(c.name) + QStringLiteral(".ini"));
        // A null pointer leaves the file out, while "" writes a file of no bytes, so absent and
        // empty are tested as separate cases.
        if (c.contents != nullptr) {
            folder.Write(QString::fromUtf8(c.name) + QStringLiteral(".ini"), c.contents);
        }
        TTagCatalogue catalogue;
        catalogue.Load(path);
        EXPECT_EQ(catalogue.HasNoTags(), c.noTags) << c.name;
    }
    // A pipe in the catalogue's place is not waited on.
    TTagCatalogue fromPipe;
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test here.
    fromPipe.Load(folder.File(QStringLiteral("pipe.ini")));
    EXPECT_TRUE(fromPipe.HasNoTags());
}

TEST(TagCatalogue, TheShippedCatalogueAgreesWithTheConverter) {
    TTagCatalogue c;
    c.Load(SourceDataFolder() + QStringLiteral("tags/Korvane.ini"));
    EXPECT_EQ(c.ChooseTag(QStringLiteral("act_Fmt_Bold"), false), QStringLiteral("b"));
    EXPECT_EQ(c.ChooseTag(QStringLiteral("act_Fmt_Plain"), false), QStringLiteral("no"));
    EXPECT_EQ(c.ChooseTag(QStringLiteral("act_Fmt_Hide"), false), QStringLiteral("#"));
    EXPECT_EQ(c.ChooseTag(QStringLiteral("act_Fmt_Quote"), true), QStringLiteral("q"));
    // The shipped file gives this command no tag, and the empty result means the command writes
    // nothing.
    EXPECT_EQ(c.ChooseTag(QStringLiteral("act_Fmt_Striked"), false), QString());
}
