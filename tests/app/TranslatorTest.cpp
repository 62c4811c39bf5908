/*
 * Checks how translations travel from .lng files to the texts a program shows. The fixture writes
 * language files into a temporary folder, scans it and switches the translator, which hands a
 * lookup to the callback of each registered unit; the callback stores what it finds in fields that
 * the tests compare. Scanning has to come before switching, since an identifier without a scanned
 * file falls back to built-in English. Tests outside the fixture cover the cutting of long
 * captions, the display names of languages and the list of existing text tables.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QSignalSpy>

#include "app/AppError.h"
#include "app/Caption.h"
#include "app/LanguageNames.h"
#include "app/TextTable.h"
#include "app/Translator.h"
#include "tests/support/TestSupport.h"

namespace {

// The texts of the unit the tests register, in the main window's section.
const TTextTable kUnitTexts(QStringLiteral("FmMain"), [] {
    return QList<TTextEntry>{{1, QStringLiteral("&File")}, {2, QStringLiteral("&Edit")}};
});

// A translator over a languages folder the test fills, with one unit of two
// texts whose current values the test can read.
class TranslatorTest : public ::testing::Test {
protected:
    TranslatorTest() {
        // These English texts are what Constant returns for a name that the current language file
        // leaves out.
        translator_.AddConstant(QStringLiteral("msg_Desc_Link"),
                                QStringLiteral("Insert Link Description"));
        translator_.AddConstant(QStringLiteral("msg_Desc_Mail"),
                                QStringLiteral("Insert eMail Description"));
        // Registering runs the callback at once and again at each change of language, so the
        // fields it writes must already exist; members do by the time the constructor's body runs.
        translator_.Register(&unit_, kUnitTexts, [this](const TTextLookup& lookup) {
            file_ = LookUpText(lookup, 1, QStringLiteral("&File"));
            edit_ = LookUpText(lookup, 2, QStringLiteral("&Edit"));
        });
    }

    void WriteLanguage(const QString& name, const QByteArray& text) {
        folder_.Write(QStringLiteral("languages/") + name, text);
    }
    bool Scan() { return translator_.ScanFolder(folder_.File(QStringLiteral("languages/"))); }
    // Keeps the order of the translator's list, so a comparison also checks the positions that
    // SwitchToIndex takes.
    QList<int> LangIds() const {
        QList<int> ids;
        for (const TLanguage& language : translator_.Languages()) {
            ids.append(language.langId);
        }
        return ids;
    }

    TempProgramFolder folder_;
    TTranslator translator_;
    // Declared after translator_ and so destroyed before it: the translator still exists when its
    // unit goes away.
    QObject unit_;
    QString file_;
    QString edit_;
};

// A complete translation, with both numbered texts and both constants, so no English should remain
// after a switch to 1031.
const QByteArray kGerman =
    "LANGID=1031\r\n[FmMain]\r\n1=&Datei\r\n2=&Bearbeiten\r\n"
    "[$CONSTANTS]\r\nmsg_Desc_Link=Beschreibung des Links\r\nmsg_Desc_Mail=Beschreibung\r\n";

}  // namespace

TEST_F(TranslatorTest, ScanRegistersEachIdentifierOnceTheLaterFileWinningAndBuiltInNone) {
    WriteLanguage(QStringLiteral("A_Deutsch.lng"), kGerman);
    WriteLanguage(QStringLiteral("B_Deutsch.lng"), "LANGID=1031\r\n[FmMain]\r\n1=Ablage\r\n");
    // This file claims the built-in identifier, so it gets no entry of its own.
    WriteLanguage(QStringLiteral("C_English.lng"), "LANGID=1033\r\n[FmMain]\r\n1=Fiile\r\n");
    WriteLanguage(QStringLiteral("D_NoId.lng"), "[FmMain]\r\n1=Nothing\r\n");
    WriteLanguage(QStringLiteral("E_Russian.lng"), "LANGID=1049\r\n");
    WriteLanguage(QStringLiteral("F_NotLng.txt"), "LANGID=1036\r\n");
    WriteLanguage(QStringLiteral("sub/G_Deeper.lng"), "LANGID=1040\r\n");

    EXPECT_TRUE(Scan());
    EXPECT_TRUE(Scan());  // a second scan registers nothing twice
    // 1033 comes first although its file is third by name. The file without an identifier, the
    // .txt file (1036) and the one in a subfolder (1040) are missing.
    EXPECT_EQ(LangIds(), (QList<int>{1033, 1031, 1049}));
    // Both German files carry 1031; the entry stays single and points to the file read later.
    EXPECT_EQ(translator_.Languages()[1].file,
              folder_.File(QStringLiteral("languages/B_Deutsch.lng")));

    translator_.SwitchToIndex(1);
    EXPECT_EQ(file_, QStringLiteral("Ablage"));
    // The language's name is its file's name without folder and extension.
    EXPECT_EQ(translator_.LanguageName(), QStringLiteral("B_Deutsch"));
}

TEST_F(TranslatorTest, NothingCountsAsFoundWithoutALanguageFile) {
    EXPECT_FALSE(Scan());
    // An identifier that is not a number is treated like a missing one.
    WriteLanguage(QStringLiteral("NoId.lng"), "LANGID=abc\r\n");
    EXPECT_FALSE(Scan());
    // A file of the built-in language counts as found although it adds no entry.
    WriteLanguage(QStringLiteral("English.lng"), "LANGID=1033\r\n");
    EXPECT_TRUE(Scan());
    EXPECT_EQ(LangIds(), (QList<int>{1033}));
}

TEST_F(TranslatorTest, SwitchingGivesUnitsAndConstantsTheirTextsOrEnglish) {
    WriteLanguage(QStringLiteral("Deutsch.lng"), kGerman);
    // Leaves out entry 1 and the whole constants section, to show the fallback text by text.
    WriteLanguage(QStringLiteral("Partial.lng"), "LANGID=1036\r\n[FmMain]\r\n2=&Edition\r\n");
    ASSERT_TRUE(Scan());
    // Attached before the first switch, so the counts below cover every change of language in this
    // test.
    QSignalSpy changed(&translator_, &TTranslator::LanguageChanged);

    translator_.SwitchTo(1031);
    EXPECT_EQ(file_, QStringLiteral("&Datei"));
    EXPECT_EQ(edit_, QStringLiteral("&Bearbeiten"));
    // Names of constants are found whatever their case; the file spells this one msg_Desc_Link.
    EXPECT_EQ(translator_.Constant(QStringLiteral("MSG_DESC_LINK")),
              QStringLiteral("Beschreibung des Links"));
    EXPECT_EQ(translator_.LanguageName(), QStringLiteral("Deutsch"));
    EXPECT_EQ(translator_.CurrentIndex(), 1);
    // Qt's own texts follow: shortcuts read as a German desktop writes them.
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Z).toString(QKeySequence::NativeText),
              QStringLiteral("Strg+Z"));

    // A partial translation: what it leaves out is English again, constants too.
    translator_.SwitchTo(1036);
    EXPECT_EQ(file_, QStringLiteral("&File"));
    EXPECT_EQ(edit_, QStringLiteral("&Edition"));
    EXPECT_EQ(translator_.Constant(QStringLiteral("msg_Desc_Link")),
              QStringLiteral("Insert Link Description"));

    // The current language again changes nothing; an identifier without a
    // file, or an index beyond the list, is the built-in language.
    translator_.SwitchTo(1036);
    EXPECT_EQ(changed.count(), 2);
    translator_.SwitchTo(1049);
    EXPECT_EQ(edit_, QStringLiteral("&Edit"));
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Z).toString(QKeySequence::NativeText),
              QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(translator_.LanguageName(), QStringLiteral("English"));
    // Moves away from English first, so that index 7, beyond the three entries 0 to 2, has a
    // language to reset.
    translator_.SwitchToIndex(1);
    translator_.SwitchToIndex(7);
    EXPECT_EQ(translator_.CurrentLangId(), 1033);
    EXPECT_EQ(file_, QStringLiteral("&File"));
    // Two changes were counted above; 1049 falling back to English, index 1 and index 7 add three
    // more.
    EXPECT_EQ(changed.count(), 5);
}

TEST_F(TranslatorTest, UnitsTakeTheLanguageWhenMadeAndLeaveWhenDestroyed) {
    WriteLanguage(QStringLiteral("Deutsch.lng"), kGerman);
    ASSERT_TRUE(Scan());
    translator_.SwitchTo(1031);

    // Both variables live outside the block because the callback holds references to them, and
    // applied is read after the frame is gone.
    QString later;
    int applied = 0;
    {
        QObject frame;
        translator_.Register(&frame, kUnitTexts, [&](const TTextLookup& lookup) {
            later = LookUpText(lookup, 2, QStringLiteral("&Edit"));
            ++applied;
        });
        // The switch came before the registration, so this text shows that a new unit receives the
        // current language without waiting for the next switch.
        EXPECT_EQ(later, QStringLiteral("&Bearbeiten"));
        // A lookup kept by a frame reads the language current at each call.
        const TTextLookup kept = translator_.Lookup(kUnitTexts);
        translator_.SwitchTo(1033);
        EXPECT_EQ(later, QStringLiteral("&Edit"));
        EXPECT_EQ(kept(1, QStringLiteral("&File")), QStringLiteral("&File"));
        translator_.SwitchTo(1031);
        EXPECT_EQ(kept(1, QStringLiteral("&File")), QStringLiteral("&Datei"));
    }
    // One call came from registering, one from the switch to 1033 and one from the switch back to
    // 1031.
    EXPECT_EQ(applied, 3);
    translator_.SwitchTo(1033);
    // The frame was destroyed at the end of the block, so this last switch no longer reaches its
    // callback.
    EXPECT_EQ(applied, 3);
}

TEST_F(TranslatorTest, AFileThatFailsStopsTheSwitchWithTheLineAndReason) {
    WriteLanguage(QStringLiteral("Deutsch.lng"), kGerman);
    // The two constant names differ only in case and so collide. The message quotes the second
    // spelling and counts lines from zero: the sixth line is reported as 5.
    WriteLanguage(QStringLiteral("Broken.lng"),
                  "LANGID=1049\r\n[FmMain]\r\n1=Файл\r\n[$CONSTANTS]\r\nmsg_Desc_Link=a\r\n"
                  "msg_desc_link=b\r\n");
    ASSERT_TRUE(Scan());
    translator_.SwitchTo(1031);

    try {
        translator_.SwitchTo(1049);
        // Without this line the test would pass when nothing is thrown.
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Text(),
                  QStringLiteral("Loading translations failed.\n"
                                 "Line 5: Duplicate constant name \"msg_desc_link\""));
    }
    // A failed switch leaves the old state whole: the broken file's text for entry 1 stands before
    // the duplicate, yet it never reached the unit.
    EXPECT_EQ(translator_.CurrentLangId(), 1031);
    EXPECT_EQ(file_, QStringLiteral("&Datei"));

    // A registered file that has gone fails the same way, with the reader's text.
    QFile::remove(folder_.File(QStringLiteral("languages/Broken.lng")));
    // The scanned list still names the file, so its absence only shows when the switch tries to
    // load it.
    EXPECT_THROW(translator_.SwitchTo(1049), AppError);
    EXPECT_EQ(translator_.CurrentLangId(), 1031);
}

TEST_F(TranslatorTest, AnUnknownConstantIsAnError) {
    try {
        translator_.Constant(QStringLiteral("msg_Image"));
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Text(), QStringLiteral("Constant \"msg_Image\" not found"));
    }
}

TEST(BoundCaption, KeepsAShortTextAndCutsALongOneWithAnEllipsis) {
    const QString clef = QStringLiteral(u"\U0001D11E");  // one character, two UTF-16 units
    struct Case {
        const char* name;
        QString text;
        QString expected;
    };
    // The limit counts UTF-16 units and includes the ellipsis, so one unit too many leaves
    // kCaptionLimit - 1 letters plus the ellipsis. In the fourth case that cut would split the
    // first clef, which is dropped whole, giving a result one unit below the limit. In the fifth
    // the cut falls between the two clefs, so the first one stays.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"exactly the limit", QString(kCaptionLimit, u'a'), QString(kCaptionLimit, u'a')},
        {"one over", QString(kCaptionLimit + 1, u'a'),
         QString(kCaptionLimit - 1, u'a') + QChar(0x2026)},
        {"a pair across the cut", QString(kCaptionLimit - 2, u'a') + clef + clef,
         QString(kCaptionLimit - 2, u'a') + QChar(0x2026)},
        {"a pair before the cut", QString(kCaptionLimit - 3, u'a') + clef + clef,
         QString(kCaptionLimit - 3, u'a') + clef + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoundCaption(c.text), c.expected) << c.name;
    }
}

// A text of megabytes in a language file would hold the window for as long as
// its widgets take to measure it at every switch.
TEST_F(TranslatorTest, ATextLongerThanACaptionShowsIsCut) {
    WriteLanguage(QStringLiteral("Huge.lng"),
                  "LANGID=1031\r\n[FmMain]\r\n1=\\n" + QByteArray(10 << 20, 'x') +
                      "\r\n2=" + QByteArray(kCaptionLimit, 'e') +
                      "\r\n[$CONSTANTS]\r\nmsg_Desc_Link=" + QByteArray(1 << 20, 'x') + "\r\n");
    ASSERT_TRUE(Scan());
    translator_.SwitchTo(1031);
    // The file's backslash and n become one line break, which counts towards the limit: 1 +
    // (kCaptionLimit - 2) + 1 for the ellipsis is exactly kCaptionLimit.
    EXPECT_EQ(file_, u'\n' + QString(kCaptionLimit - 2, u'x') + QChar(0x2026));
    EXPECT_EQ(edit_, QString(kCaptionLimit, u'e'));
    EXPECT_EQ(translator_.Constant(QStringLiteral("msg_Desc_Link")),
              QString(kCaptionLimit - 1, u'x') + QChar(0x2026));
}

TEST(LanguageNames, TheLanguageNamesItselfAndItsCountry) {
    EXPECT_EQ(LanguageDisplayName(1031), QStringLiteral("Deutsch (Deutschland)"));
    EXPECT_EQ(LanguageDisplayName(1049), QStringLiteral("Русский (Россия)"));
    EXPECT_EQ(LanguageDisplayName(1036), QStringLiteral("Français (France)"));
    EXPECT_EQ(LanguageDisplayName(1033), QStringLiteral("English (United States)"));
    // Shares its language with 1031 and differs only in the country, which is why the country is
    // part of the name.
    EXPECT_EQ(LanguageDisplayName(3079), QStringLiteral("Deutsch (Österreich)"));
    EXPECT_EQ(LanguageDisplayName(2058), QStringLiteral("Español (México)"));
    // An identifier without a known language is shown as its number.
    EXPECT_EQ(LanguageDisplayName(4242), QStringLiteral("4242"));
}

// A table of texts is listed, in the order of sections, for as long as it
// exists; the rows' numbers and English are its entries.
TEST(TextTable, IsListedWhileItExistsInTheOrderOfSections) {
    // Reads the list afresh at each call, so the same function serves before, during and after the
    // tables' lives.
    const auto sections = [] {
        QStringList names;
        for (const TTextTable* table : TTextTable::All()) {
            names.append(table->Section());
        }
        return names;
    };
    // Other tables, such as kUnitTexts above, exist throughout, so the checks compare with this
    // state and not with an empty list.
    const QStringList before = sections();
    {
        // Made before the table that must be listed ahead of it, so the order cannot come from the
        // order of creation.
        const TTextRows<QString> last(QStringLiteral("ZzUnit"),
                                      {{2, "Two", [](QString& s, const QString& t) { s = t; }},
                                       {1, "One", [](QString& s, const QString& t) { s += t; }}});
        const TTextTable first(QStringLiteral("AaUnit"), [] { return QList<TTextEntry>{}; });
        const QStringList during = sections();
        ASSERT_EQ(during.size(), before.size() + 2);
        EXPECT_EQ(during.front(), QStringLiteral("AaUnit"));
        EXPECT_EQ(during.back(), QStringLiteral("ZzUnit"));
        EXPECT_TRUE(std::is_sorted(during.begin(), during.end()));

        const QList<TTextEntry> entries = last.Entries();
        ASSERT_EQ(entries.size(), 2);
        // Entries keep the order in which the rows were written, here 2 before 1, and are not
        // sorted by number.
        EXPECT_EQ(entries[0].number, 2);
        EXPECT_EQ(entries[1].english, QStringLiteral("One"));
        QString text;
        // The lookup has nothing for row 2, which therefore assigns its English "Two"; row 1 then
        // appends "Eins". In the opposite order the assignment would wipe out the appended text.
        last.Apply([](int number,
                      const QString&) { return number == 1 ? QStringLiteral("Eins") : QString(); },
                   text);
        EXPECT_EQ(text, QStringLiteral("TwoEins"));
    }
    EXPECT_EQ(sections(), before);
}
