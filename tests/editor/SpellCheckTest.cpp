/*
 * Checks spelling from the bottom up: which words of a marked-up line are looked at, how a checker
 * over Hunspell dictionaries judges and suggests, and how a message buffer marks mistakes and
 * offers corrections. Most checker and buffer tests use a five-word dictionary in a temporary
 * folder, so their verdicts do not depend on the machine. In the buffer tests Make() ties a
 * TSpelling to the memo, SetText() waits until the text is checked, and the test then asks the
 * highlighter for marks or triggers menu items. Checking runs from the event loop, so several
 * results are waited for.
 */
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "editor/MessageBuffer.h"
#include "editor/SpellingMenu.h"
#include "tests/support/TestSupport.h"

namespace {

// A small dictionary kept in ISO-8859-1, as many are, under the code xx_XX.
class Latin1Dictionary {
public:
    static inline const QString kCode = QStringLiteral("xx_XX");

    // The number heading the .dic file is its word count and has to keep step with the list. TRY
    // names the letters Hunspell tries when it builds suggestions; ß is among them, so changing
    // one letter leads from "Strase" to "Straße".
    Latin1Dictionary() {
        Write(kCode + QStringLiteral(".aff"),
              QStringLiteral("SET ISO8859-1\nTRY esianrtolcdugmphbyfvkwzß\n"));
        Write(kCode + QStringLiteral(".dic"),
              QStringLiteral("5\nStraße\nhouse\nmouse\nword\nquick\n"));
    }
    // The folder is deleted with this object, so the tests declare the dictionary before the
    // checkers that read from it.
    QString Folder() const { return dir_.path(); }

private:
    // GoogleTest's ASSERT macros return from the function around them and cannot be used in a
    // constructor, so writing is a void method of its own. A failure ends this method only; the
    // constructor goes on.
    void Write(const QString& name, const QString& text) {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Latin-1 gives ß one byte, as the SET line promises; UTF-8 would write two and the words
        // would no longer match.
        file.write(text.toLatin1());
    }
    QTemporaryDir dir_;
};

// This looks in one fixed folder, while the checker searches SystemFolders(). A dictionary found
// here must be found there too, or the test's SetLanguage fails.
bool SystemHas(const QString& code) {
    return QFileInfo::exists(QStringLiteral("/usr/share/hunspell/") + code +
                             QStringLiteral(".dic"));
}

// The words of line spelling looks at, joined by "|".
std::string CheckedWords(const QString& line) {
    // The predicate stands in for the table of smiles. Only "cat" is known, so ":cat:" is skipped
    // while the "dgo" of ":dgo:" is checked as a word.
    const ib2html::LineScanner scanner([](std::string_view name) { return name == "cat"; });
    std::vector<std::uint16_t> roles;
    // The line is scanned as the first of a message, with nothing left open from a line above. The
    // roles filled in here are what lets WordsToCheck tell text from markup.
    ScanLineRoles(scanner, line, ib2html::kFirstLineState, roles);
    std::string out;
    for (const TTextSpan& word : WordsToCheck(line, roles)) {
        out += (out.empty() ? "" : "|") + line.mid(word.start, word.length).toStdString();
    }
    return out;
}

struct WordsCase {
    const char* line;
    const char* words;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// WordsCase. Without it a parameter would be printed as raw bytes, here two pointers that can
// differ from run to run.
void PrintTo(const WordsCase& c, std::ostream* out) {
    // On one line, as the test lists show it.
    for (const char* ch = c.line; *ch != '\0'; ++ch) {
        *out << (*ch == '\n' ? std::string("\\n") : std::string(1, *ch));
    }
}

// An address is left out whole, so the odd spelling of "exampel.org" is not reported, while the
// dots of "one...and" part two words. The text inside [url=...] is checked, but the content of a
// plain [url] is itself an address. After an [img] that is never closed, "pic.gif" is still left
// out and "no" and "end" are checked. Words with a digit, such as "3rd" and "x2", are left out
// too.
const WordsCase kWordsCases[] = {
    {"Hello wrld", "Hello|wrld"},
    {"[b]bold[/b] [color=red]x[/color] [size=3]y[/size]", "bold|x|y"},
    {"[url=ftp://a.b]site[/url] [url]ftp://c.d[/url] [email]me@x.org[/email]", "site"},
    {"[img]pic.gif[/img] [font=Tahoma]z[/font] [img]pic.gif no end", "z|no|end"},
    {"Ends here. Next one...and exampel.org", "Ends|here|Next|one|and"},
    {"mail me@example.com, see www.exampel.com/a or https://x.org/pth and ftp://q/r",
     "mail|see|or|and"},
    {"smile :) :cat: :dgo: word", "smile|dgo|word"},
    {"[code]mispeled\tcode[/code] [no]wrng [b][/no] ok", "ok"},
    {"[foo]text[/foo] [list=1]", "text"},
    {"don't 3rd x2 Straße привет", "don't|Straße|привет"},
    {"[#]hidden note[/#]", "hidden|note"},
};

class SpellWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(SpellWords, LeaveMarkupAddressesAndSmilesOut) {
    EXPECT_EQ(CheckedWords(QString::fromUtf8(GetParam().line)), GetParam().words)
        << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Lines, SpellWords, ::testing::ValuesIn(kWordsCases),
                         [](const ::testing::TestParamInfo<WordsCase>& param) {
                             // Test names must be unique and may not hold the spaces and brackets
                             // of the lines themselves, so the row's index serves. A row put in
                             // the middle renames those after it.
                             return "line" + std::to_string(param.index);
                         });

// Words go to Hunspell in the dictionary's encoding and suggestions come back
// from it; a word the encoding cannot hold gets no verdict.
TEST(SpellChecker, SpeaksTheDictionarysEncoding) {
    Latin1Dictionary dictionary;
    // A code that links to the dictionary of another is the same dictionary.
    for (const char* ext : {".aff", ".dic"}) {
        // The link's target is a bare file name, which is resolved from the folder holding the
        // link. So xx_YY.dic points at the xx_XX.dic beside it, whatever the working directory is.
        ASSERT_TRUE(
            QFile::link(Latin1Dictionary::kCode + QLatin1String(ext),
                        dictionary.Folder() + QStringLiteral("/xx_YY") + QLatin1String(ext)));
    }
    TSpellChecker checker({dictionary.Folder()});
    EXPECT_EQ(checker.Installed(), QStringList{Latin1Dictionary::kCode});
    ASSERT_TRUE(checker.SetLanguage(Latin1Dictionary::kCode));
    EXPECT_TRUE(checker.IsCorrect(QStringLiteral("Straße")));
    EXPECT_TRUE(checker.IsCorrect(QStringLiteral("house")));
    EXPECT_FALSE(checker.IsCorrect(QStringLiteral("Strase")));
    EXPECT_TRUE(
        checker.Suggestions(QStringLiteral("Strase"), 5).contains(QStringLiteral("Straße")));
    // No verdict means the word passes: Cyrillic letters have no place in ISO-8859-1, so this word
    // is neither called wrong nor given suggestions.
    EXPECT_TRUE(checker.IsCorrect(QStringLiteral("мир")));
    EXPECT_TRUE(checker.Suggestions(QStringLiteral("мир"), 5).isEmpty());
}

TEST(SpellChecker, PersonalWordsLastAndIgnoredOnesDoNot) {
    Latin1Dictionary dictionary;
    QTemporaryDir dir;
    const QString personal = dir.filePath(QStringLiteral("quillora.dic"));
    {
        QFile file(personal);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Quillora\n");
    }
    {
        TSpellChecker checker({dictionary.Folder()});
        // The personal file is set before the language here and after it in the next checker, so
        // its words have to be taken up in either order.
        checker.SetPersonalFile(personal);
        ASSERT_TRUE(checker.SetLanguage(Latin1Dictionary::kCode));
        EXPECT_TRUE(checker.IsCorrect(QStringLiteral("Quillora")));
        EXPECT_FALSE(checker.IsCorrect(QStringLiteral("Gruß")));
        const int generation = checker.Generation();
        checker.AddToPersonal(QStringLiteral("Gruß"));
        checker.Ignore(QStringLiteral("zzz"));
        EXPECT_GT(checker.Generation(), generation);
        EXPECT_TRUE(checker.IsCorrect(QStringLiteral("Gruß")));
        EXPECT_TRUE(checker.IsCorrect(QStringLiteral("zzz")));
    }
    // A second checker stands for the next run. "Gruß" can reach it only through the personal
    // file, while "zzz" was held by the first checker alone.
    TSpellChecker next({dictionary.Folder()});
    ASSERT_TRUE(next.SetLanguage(Latin1Dictionary::kCode));
    next.SetPersonalFile(personal);
    EXPECT_TRUE(next.IsCorrect(QStringLiteral("Gruß")));
    EXPECT_FALSE(next.IsCorrect(QStringLiteral("zzz")));

    // A file that cannot be written is reported; the word is accepted anyway.
    TSpellChecker blocked({dictionary.Folder()});
    // The folder "missing" is never made, so the file cannot be created and adding a word throws.
    // The exception must not undo the acceptance.
    blocked.SetPersonalFile(dir.filePath(QStringLiteral("missing/quillora.dic")));
    ASSERT_TRUE(blocked.SetLanguage(Latin1Dictionary::kCode));
    EXPECT_THROW(blocked.AddToPersonal(QStringLiteral("qqq")), AppError);
    EXPECT_TRUE(blocked.IsCorrect(QStringLiteral("qqq")));
}

// A dictionary read later: words count as right until it is taken, words
// accepted meanwhile stay accepted, whatever needs it first reads it if its
// thread has not begun, and a checker that goes while it is read waits for
// the reading to end.
TEST(SpellChecker, ADictionaryReadLaterIsTakenWithTheWordsAcceptedMeanwhile) {
    Latin1Dictionary dictionary;
    TSpellChecker checker({dictionary.Folder()});
    // Atomic because the callback may run on the reading thread while the test looks at the flag.
    // It is declared outside the later block so that it outlives the checker destroyed there.
    std::atomic<bool> read = false;
    ASSERT_TRUE(checker.LoadLanguage(Latin1Dictionary::kCode, [&read] { read = true; }));
    EXPECT_EQ(checker.Language(), Latin1Dictionary::kCode);
    checker.Ignore(QStringLiteral("Strase"));
    EXPECT_TRUE(checker.IsCorrect(QStringLiteral("hose")));
    EXPECT_FALSE(checker.TakeLoaded(false));  // its thread has not begun
    checker.BeginReading();
    // With true the call waits for the reading to end, so the callback has run by the next line;
    // with false above it came back empty-handed.
    EXPECT_TRUE(checker.TakeLoaded(true));
    EXPECT_TRUE(read);
    EXPECT_TRUE(checker.Active());
    EXPECT_FALSE(checker.IsCorrect(QStringLiteral("hose")));
    EXPECT_TRUE(checker.IsCorrect(QStringLiteral("Strase")));
    EXPECT_FALSE(checker.TakeLoaded(true));  // nothing more on its way

    // Setting a language takes the one on its way first.
    ASSERT_TRUE(checker.LoadLanguage(QString(), {}));
    // The empty code just above succeeded and left no language, so this load starts from nothing
    // and SetLanguage finds it still on its way.
    ASSERT_TRUE(checker.LoadLanguage(Latin1Dictionary::kCode, {}));
    ASSERT_TRUE(checker.SetLanguage(Latin1Dictionary::kCode));
    EXPECT_FALSE(checker.Loading());
    EXPECT_FALSE(checker.IsCorrect(QStringLiteral("hose")));
    EXPECT_FALSE(checker.LoadLanguage(QStringLiteral("zz_ZZ"), {}));  // not installed
    // A refused code does not keep the old dictionary: the checker ends with no language, not with
    // xx_XX.
    EXPECT_TRUE(checker.Language().isEmpty());

    read = false;
    {
        TSpellChecker leaving({dictionary.Folder()});
        leaving.LoadLanguage(Latin1Dictionary::kCode, [&read] { read = true; });
        // The block may end while the reading is still under way. The flag being set right after
        // it shows that the destructor waited.
        leaving.BeginReading();
    }
    EXPECT_TRUE(read);
}

TEST(SpellChecker, DefaultFollowsTheInterfaceLanguageThenWhatIsInstalled) {
    const QStringList all = {QStringLiteral("de_DE"), QStringLiteral("en_US"),
                             QStringLiteral("ru_RU")};
    // The language decides before the country, so "Deutsch" takes de_AT when de_DE is not there.
    // "Russian" without a Russian dictionary falls back to English, en_GB, and without that to the
    // first one installed, de_DE. "Français" gets en_GB even though fr_FR is installed. An empty
    // list gives an empty code.
    const struct {
        const char* interfaceLanguage;
        QStringList installed;
        const char* expected;
    } cases[] = {
        {"English", all, "en_US"},
        {"Deutsch", all, "de_DE"},
        {"Russian", all, "ru_RU"},
        {"Deutsch", {QStringLiteral("de_AT"), QStringLiteral("en_US")}, "de_AT"},
        {"Russian", {QStringLiteral("de_DE"), QStringLiteral("en_GB")}, "en_GB"},
        {"Russian", {QStringLiteral("de_DE"), QStringLiteral("fr_FR")}, "de_DE"},
        {"Français", {QStringLiteral("en_GB"), QStringLiteral("fr_FR")}, "en_GB"},
        {"English", {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            TSpellChecker::DefaultLanguage(QString::fromUtf8(c.interfaceLanguage), c.installed),
            QString::fromUtf8(c.expected))
            << c.interfaceLanguage;
    }
}

// The system's dictionaries, as the editor uses them (the set-up installs
// them; a machine without one skips).
TEST(SpellChecker, SystemDictionariesCheckEnglishGermanAndRussian) {
    const struct {
        const char* code;
        const char* right;
        const char* wrong;
    } cases[] = {
        {"en_US", "quickly", "quikly"},
        {"de_DE", "Straße", "Strase"},
        {"ru_RU", "привет", "првиет"},
    };
    TSpellChecker checker(TSpellChecker::SystemFolders());
    for (const auto& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        if (!SystemHas(code)) {
            continue;
        }
        ASSERT_TRUE(checker.SetLanguage(code)) << c.code;
        EXPECT_TRUE(checker.IsCorrect(QString::fromUtf8(c.right))) << c.code;
        EXPECT_FALSE(checker.IsCorrect(QString::fromUtf8(c.wrong))) << c.code;
        EXPECT_TRUE(
            checker.Suggestions(QString::fromUtf8(c.wrong), 7).contains(QString::fromUtf8(c.right)))
            << c.code;
    }
}

// The message buffer with highlighting and spelling over a given folder of
// dictionaries.
class SpellingBuffer : public ::testing::Test {
protected:
    void Make(const QStringList& folders, const QString& choice, bool startLater = false) {
        TSpelling::Setup setup;
        setup.dictionaryFolders = folders;
        setup.personalFile = dir_.filePath(QStringLiteral("quillora.dic"));
        setup.startLater = startLater;
        spelling_ = std::make_unique<TSpelling>(&memo_, setup, nullptr);
        spelling_->SetChoice(choice);
        QObject::connect(&memo_, &TMessageBuffer::Changed, [this] { ++changes_; });
    }
    // Sets a clean starting point. Dropping the undo steps makes the test's own edit the only one
    // to undo, waiting lets marks be read straight away, and the counter is cleared last so that
    // setting the text does not count.
    void SetText(const QString& text) {
        memo_.SetText(text);
        memo_.document()->clearUndoRedoStacks();
        EXPECT_EVENTUALLY(!spelling_->Highlighter()->SpellingPending());
        changes_ = 0;
    }
    // The misspelled word at the start of the first occurrence of word.
    std::optional<TTextSpan> MisspelledAt(const QString& word) const {
        // The search runs over the document's plain text, where a line break is one character.
        // Text() holds "\r\n", which would put the position one too far for each line above. The
        // word is matched as a substring, and one that is not there is reported but does not stop
        // the test.
        const int at = int(memo_.document()->toPlainText().indexOf(word));
        EXPECT_GE(at, 0);
        return spelling_->Highlighter()->MisspelledAt(at);
    }
    // Suggestions are found by their visible text and the fixed items by object name. Submenus are
    // not searched, and null means there is no such item.
    QAction* MenuItem(QMenu& menu, const QString& text) const {
        for (QAction* item : menu.actions()) {
            if (item->text() == text || item->objectName() == text) {
                return item;
            }
        }
        return nullptr;
    }

    ErrorRecorder recorder_;
    Latin1Dictionary dictionary_;
    QTemporaryDir dir_;
    TMessageBuffer memo_;
    // Members are destroyed in reverse order, so spelling_ goes before the memo it points to and
    // before both folders. It has to stay declared after them.
    std::unique_ptr<TSpelling> spelling_;
    int changes_ = 0;
};

TEST_F(SpellingBuffer, ASuggestionReplacesTheWordAsOneUndoStep) {
    Make({dictionary_.Folder()}, Latin1Dictionary::kCode);
    SetText(QStringLiteral("word hose [b]wrod[/b]\r\nquick"));
    ASSERT_TRUE(MisspelledAt(QStringLiteral("hose")));
    ASSERT_TRUE(MisspelledAt(QStringLiteral("wrod")));
    EXPECT_FALSE(MisspelledAt(QStringLiteral("quick")));

    QMenu menu;
    menu.addAction(QStringLiteral("Cut"));
    spelling_->PrepareContextMenu(&menu, MisspelledAt(QStringLiteral("hose"))->start + 2);
    QAction* house = MenuItem(menu, QStringLiteral("house"));
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(menu.actions().first(), house);  // suggestions come first
    ASSERT_NE(MenuItem(menu, QStringLiteral("mnu_Spell_Add")), nullptr);
    ASSERT_NE(MenuItem(menu, QStringLiteral("mnu_Spell_Ignore")), nullptr);
    EXPECT_TRUE(menu.actions().contains(spelling_->Menu()->menuAction()));
    house->trigger();
    EXPECT_EQ(memo_.Text(), QStringLiteral("word house [b]wrod[/b]\r\nquick"));
    EXPECT_EQ(changes_, 1);
    EXPECT_FALSE(MisspelledAt(QStringLiteral("house")));
    memo_.undo();
    EXPECT_EQ(memo_.Text(), QStringLiteral("word hose [b]wrod[/b]\r\nquick"));
    // SetText() cleared the undo steps, so having none left after a single undo proves that taking
    // out "hose" and putting in "house" made one step.
    EXPECT_FALSE(memo_.document()->isUndoAvailable());

    // The menu again, over a correct word: only the submenu, no word items,
    // and none of the earlier ones left behind.
    spelling_->PrepareContextMenu(&menu, 1);
    EXPECT_EQ(MenuItem(menu, QStringLiteral("house")), nullptr);
    EXPECT_EQ(MenuItem(menu, QStringLiteral("mnu_Spell_Ignore")), nullptr);
    EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("Cut"));
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

TEST_F(SpellingBuffer, IgnoreAndAddToDictionaryUnmarkTheWord) {
    Make({dictionary_.Folder()}, Latin1Dictionary::kCode);
    SetText(QStringLiteral("hose and wrod, hose"));
    QMenu menu;
    spelling_->PrepareContextMenu(&menu, MisspelledAt(QStringLiteral("hose"))->start);
    MenuItem(menu, QStringLiteral("mnu_Spell_Ignore"))->trigger();
    EXPECT_EVENTUALLY(!MisspelledAt(QStringLiteral("hose")));
    // The last "h" is at 15, the start of the second "hose", so ignoring a word clears it
    // everywhere. The text is one line, so Text() and the document count positions alike.
    EXPECT_FALSE(spelling_->Highlighter()->MisspelledAt(int(memo_.Text().lastIndexOf(u'h'))));

    spelling_->PrepareContextMenu(&menu, MisspelledAt(QStringLiteral("wrod"))->start);
    MenuItem(menu, QStringLiteral("mnu_Spell_Add"))->trigger();
    EXPECT_EVENTUALLY(!MisspelledAt(QStringLiteral("wrod")));
    QFile personal(dir_.filePath(QStringLiteral("quillora.dic")));
    ASSERT_TRUE(personal.open(QIODevice::ReadOnly));
    // The file did not exist before and now holds the added word alone: "hose", which was only
    // ignored, is not written.
    EXPECT_EQ(personal.readAll(), QByteArray("wrod\n"));
    EXPECT_EQ(changes_, 0);  // the text never changed
}

// A misspelled word carries a red wave whatever the style would draw for a
// spelling mark.
TEST_F(SpellingBuffer, AMisspelledWordCarriesARedWave) {
    Make({dictionary_.Folder()}, Latin1Dictionary::kCode);
    SetText(QStringLiteral("hose and wrod"));
    const int at = int(memo_.document()->toPlainText().indexOf(QStringLiteral("wrod")));
    const QTextBlock block = memo_.document()->findBlock(at);
    bool waved = false;
    // A syntax highlighter keeps its formats in the block's layout, not in the document's own
    // character formats. Their ranges count from the start of the block, hence the subtraction of
    // block.position().
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (range.start <= at - block.position() &&
            at - block.position() < range.start + range.length) {
            waved = range.format.underlineStyle() == QTextCharFormat::WaveUnderline;
            const QColor color = range.format.underlineColor();
            // Asks for a clear red, not one exact shade: 255, 0, 0 passes, while an orange of 255,
            // 165, 0 fails because 255 is less than 330.
            EXPECT_GT(color.red(), 2 * std::max(color.green(), color.blue()))
                << color.name().toStdString();
        }
    }
    EXPECT_TRUE(waved);
}

TEST_F(SpellingBuffer, TheSubmenuPicksTheDictionaryOrTurnsCheckingOff) {
    Make({dictionary_.Folder()}, TSpelling::kAutomatic);
    // The interface's English has no dictionary here: the one installed serves.
    EXPECT_EQ(spelling_->Checker().Language(), Latin1Dictionary::kCode);
    SetText(QStringLiteral("hose"));
    ASSERT_TRUE(MisspelledAt(QStringLiteral("hose")));
    QAction* off = spelling_->Menu()->findChild<QAction*>(QStringLiteral("mnu_Spell_Off"));
    ASSERT_NE(off, nullptr);
    off->trigger();
    EXPECT_EQ(spelling_->Choice(), TSpelling::kOff);
    // Turning checking off clears the marks at once, but turning it on again checks the text from
    // the event loop, so the last check of this test has to wait.
    EXPECT_FALSE(MisspelledAt(QStringLiteral("hose")));
    EXPECT_TRUE(spelling_->Menu()->actions().last()->isChecked());
    spelling_->Menu()->actions().first()->trigger();
    EXPECT_EQ(spelling_->Choice(), Latin1Dictionary::kCode);
    EXPECT_EVENTUALLY(MisspelledAt(QStringLiteral("hose")));
}

// Started later, as the main window starts it: nothing is checked before
// Start(), the dictionary chosen by then is ticked at once, and text typed
// before it is read is checked once it is there. A right-click before the
// reading has begun reads it at once.
TEST_F(SpellingBuffer, StartedLaterTheTextIsCheckedOnceTheDictionaryIsThere) {
    Make({dictionary_.Folder()}, Latin1Dictionary::kCode, true);
    SetText(QStringLiteral("word hose"));
    EXPECT_FALSE(spelling_->Checker().Active());
    EXPECT_FALSE(MisspelledAt(QStringLiteral("hose")));
    EXPECT_TRUE(spelling_->Menu()->actions().last()->isChecked());  // Off

    spelling_->Start();
    EXPECT_EQ(spelling_->Checker().Language(), Latin1Dictionary::kCode);
    EXPECT_TRUE(spelling_->Menu()->actions().first()->isChecked());
    EXPECT_FALSE(spelling_->Menu()->actions().last()->isChecked());
    // This falls between Start() and BeginReading(), when the language is chosen but its
    // dictionary is not yet read. The text becomes "word hose wrod", and both the old and the new
    // mistake must be marked later.
    QTextCursor cursor(memo_.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" wrod"));
    spelling_->BeginReading();
    EXPECT_EVENTUALLY(MisspelledAt(QStringLiteral("hose")) && MisspelledAt(QStringLiteral("wrod")));
    EXPECT_FALSE(MisspelledAt(QStringLiteral("word")));

    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

TEST_F(SpellingBuffer, StartedLaterARightClickWaitsForTheDictionary) {
    Make({dictionary_.Folder()}, Latin1Dictionary::kCode, true);
    SetText(QStringLiteral("hose"));
    spelling_->Start();
    QMenu menu;
    // BeginReading() is not called here, so this call itself has to get the dictionary read and
    // the line checked before it can offer "house".
    spelling_->PrepareContextMenu(&menu, 1);
    EXPECT_NE(MenuItem(menu, QStringLiteral("house")), nullptr);
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

TEST_F(SpellingBuffer, WithoutADictionaryTheSubmenuSaysSoAndNothingElseChanges) {
    QTemporaryDir empty;
    Make({empty.path()}, TSpelling::kAutomatic);
    SetText(QStringLiteral("[b]hose[/b]"));
    ASSERT_EQ(spelling_->Menu()->actions().size(), 1);
    EXPECT_EQ(spelling_->Menu()->actions().first()->text(),
              QStringLiteral("No dictionary installed"));
    EXPECT_FALSE(spelling_->Menu()->actions().first()->isEnabled());
    EXPECT_FALSE(MisspelledAt(QStringLiteral("hose")));
    QMenu menu;
    // In "[b]hose[/b]" position 4 is the "o" of "hose", a word that would get suggestions if there
    // were a dictionary.
    spelling_->PrepareContextMenu(&menu, 4);
    EXPECT_EQ(menu.actions().size(), 2);  // a separator and the submenu
    // The markup is still highlighted.
    EXPECT_FALSE(memo_.document()->firstBlock().layout()->formats().isEmpty());
}

// An opened message is checked a slice at a time from the event loop, and
// checking changes nothing of the text.
TEST_F(SpellingBuffer, AnOpenedMessageIsCheckedInSlices) {
    Make({dictionary_.Folder()}, Latin1Dictionary::kCode);
    QString text;
    for (int i = 0; i < 4000; ++i) {
        text += QStringLiteral("word [i]house[/i] mouse quick hose word house mouse\r\n");
    }
    // The memo is set directly because the fixture's SetText() would wait until the checking is
    // over and clear the undo step counted below.
    memo_.SetText(text);
    EXPECT_TRUE(spelling_->Highlighter()->SpellingPending());
    const QTextDocument* doc = memo_.document();
    // A line that still waits is checked when its word's menu opens.
    const int waiting = doc->findBlockByNumber(3999).position() + int(text.indexOf(u'h', 10));
    EXPECT_FALSE(spelling_->Highlighter()->MisspelledAt(waiting));
    QMenu menu;
    spelling_->PrepareContextMenu(&menu, waiting);
    EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("house"));
    EXPECT_EVENTUALLY(!spelling_->Highlighter()->SpellingPending());
    for (int line : {0, 1999, 3999}) {
        const int at = doc->findBlockByNumber(line).position() + int(text.indexOf(u'h', 10));
        EXPECT_TRUE(spelling_->Highlighter()->MisspelledAt(at)) << line;
    }
    // The one change and the one undo step both come from setting the text; marking 4000 lines
    // must add neither.
    EXPECT_EQ(changes_, 1);
    EXPECT_TRUE(doc->isUndoAvailable());
    memo_.undo();
    EXPECT_FALSE(doc->isUndoAvailable());
}

// The spelling's slices check lines that are highlighted already: however
// long a slice runs, no line loses its highlighting to wait for it again.
TEST_F(SpellingBuffer, CheckingSpellingNeverMakesLinesWaitToBeHighlightedAgain) {
    Make({dictionary_.Folder()}, Latin1Dictionary::kCode);
    QString text;
    for (int i = 0; i < 4000; ++i) {
        text += QStringLiteral("word [b]house[/b] mouse quick hose word house mouse\r\n");
    }
    memo_.SetText(text);
    TMarkupHighlighter* highlighter = spelling_->Highlighter();
    EXPECT_EVENTUALLY(!highlighter->ScanPending());
    // The event loop is turned by hand so that the state is looked at between turns. Waiting only
    // for the end would miss lines that lost their highlighting for a while.
    while (highlighter->SpellingPending()) {
        QCoreApplication::processEvents();
        ASSERT_FALSE(highlighter->ScanPending());
    }
    const QTextDocument* doc = memo_.document();
    // The [b] tag gives each line a format whatever its spelling, so an empty list means lost
    // highlighting. The loop stops before the last block, the empty one after the final line
    // break, which has nothing to highlight.
    for (QTextBlock line = doc->firstBlock(); line.next().isValid(); line = line.next()) {
        ASSERT_FALSE(line.layout()->formats().isEmpty()) << line.blockNumber();
    }
}

}  // namespace
