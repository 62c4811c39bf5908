/*
 * Tests the settings storage from the bottom up: the line walker, the name and value list, the
 * parsed file and the store that reads and saves it by file name. Text goes through Parse into
 * sections of entries and back through Serialize, and the central rule is that what was written
 * reads back equal. The store tests add what happens on disk: other sections survive a write, an
 * unreadable file is kept, and a failed save leaves the old contents in place.
 */
#include <gtest/gtest.h>
#include <random>

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include "app/AppError.h"
#include "app/FileIo.h"
#include "app/IniFile.h"
#include "app/IniLines.h"
#include "app/PropStorMan.h"
#include "tests/support/TestSupport.h"

TEST(IniFile, ReadingRules) {
    // The text mixes \r\n, \n and a lone \r on purpose; each ends a line. The entry before the
    // first section belongs nowhere and is dropped.
    const TIniFile ini =
        TIniFile::Parse(QStringLiteral("orphan=before any section\r\n"
                                       "[Alpha]\r\n"
                                       "  plain = value  \r\n"
                                       "withEquals=a=b=c\n"
                                       "PLAIN=second occurrence loses\r"
                                       "bare line\n"
                                       "=no key\n"
                                       "; comment=ignored\n"
                                       "empty=\n"
                                       "[ beta ]\n"
                                       "k=v\n"
                                       "[alpha]\n"
                                       "late=merged into the first Alpha\n"));

    // "[alpha]" differs from "[Alpha]" only in case, so it adds no section and the first spelling
    // stays. The blanks inside "[ beta ]" are trimmed.
    EXPECT_EQ(ini.SectionNames(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")}));
    EXPECT_EQ(ini.Value(QStringLiteral("ALPHA"), QStringLiteral("Plain")), QStringLiteral("value"));
    // Only the first "=" splits a line, so the value keeps the others.
    EXPECT_EQ(ini.Value(QStringLiteral("alpha"), QStringLiteral("withEquals")),
              QStringLiteral("a=b=c"));
    EXPECT_TRUE(ini.Contains(QStringLiteral("alpha"), QStringLiteral("bare line")));
    // A line without "=" is a key with an empty value. The default "?" would come back only for a
    // missing key, so the empty result tells the two apart.
    EXPECT_EQ(ini.Value(QStringLiteral("alpha"), QStringLiteral("bare line"), QStringLiteral("?")),
              QString());
    EXPECT_EQ(ini.Value(QStringLiteral("alpha"), QStringLiteral("late")),
              QStringLiteral("merged into the first Alpha"));
    EXPECT_EQ(ini.Value(QStringLiteral("Beta"), QStringLiteral("k")), QStringLiteral("v"));
    EXPECT_FALSE(ini.Contains(QStringLiteral("alpha"), QStringLiteral("; comment")));
    EXPECT_FALSE(ini.Contains(QStringLiteral("alpha"), QStringLiteral("orphan")));

    // Entries keep file order, with the merged "late" at the end. The second "PLAIN" and the line
    // without a name leave no trace, while "empty=" stays as an entry.
    EXPECT_EQ(ini.Section(QStringLiteral("alpha")).Lines(),
              (QStringList{QStringLiteral("plain=value"), QStringLiteral("withEquals=a=b=c"),
                           QStringLiteral("bare line="), QStringLiteral("empty="),
                           QStringLiteral("late=merged into the first Alpha")}));
}

TEST(NameValueList, TheFirstLineOfANameCountsWhateverTheLetterCase) {
    // The constructor keeps both lines although their names differ only in case; lookups then stop
    // at the first.
    TNameValueList list({{QStringLiteral("Key"), QStringLiteral("1")},
                         {QStringLiteral("KEY"), QStringLiteral("2")}});
    list.Append(QStringLiteral(u"Straße"), QStringLiteral("3"));
    EXPECT_EQ(list.Value(QStringLiteral("kEy")), QStringLiteral("1"));
    // Case is matched letter by letter: "ß" is not expanded to "SS", so "STRASSE" is another name.
    // "STRAßE" does match and has index 2, behind Key and KEY.
    EXPECT_EQ(list.IndexOf(QStringLiteral(u"STRASSE")), -1);
    EXPECT_EQ(list.IndexOf(QStringLiteral(u"STRAßE")), 2);

    // An existing name has its first line changed in place and keeps its spelling, so "key" yields
    // "Key=x" and KEY stays at 2. An unknown name is added at the end.
    list.SetValue(QStringLiteral("key"), QStringLiteral("x"));
    list.SetValue(QStringLiteral(u"Ключ"), QStringLiteral("y"));
    EXPECT_EQ(list.Lines(), (QStringList{QStringLiteral("Key=x"), QStringLiteral("KEY=2"),
                                         QStringLiteral(u"Straße=3"), QStringLiteral(u"Ключ=y")}));
    EXPECT_EQ(list.Value(QStringLiteral(u"КЛЮЧ")), QStringLiteral("y"));

    list.Clear();
    EXPECT_FALSE(list.Contains(QStringLiteral("key")));
    // Index 0 shows that Clear() left no old position behind for this name, which stood first
    // before too.
    list.Append(QStringLiteral("key"), QStringLiteral("4"));
    EXPECT_EQ(list.IndexOf(QStringLiteral("KEY")), 0);
}

// The settings reader and the language file reader take their lines from
// one walker; what each makes of an entry is theirs.
TEST(IniLines, WalksEntriesAndSectionsTrimmedSkippingBlanksAndComments) {
    struct Line {
        TIniLine::Kind kind;
        int number;
        const char* name;
        const char* value;
        bool hasEquals;
    };
    constexpr auto S = TIniLine::Kind::Section;
    constexpr auto E = TIniLine::Kind::Entry;
    const QString text = QStringLiteral(
        "  ; comment\r\n"
        "\n"
        " key = a = b \r"
        "[ Name ]\u2028"
        "[]\n"
        "[ ]\n"
        "[x\n"
        "no equals\n"
        "= no name\n"
        "\t[Last]\t");
    const Line expected[] = {
        {E, 2, "key", "a = b", true}, {S, 3, "Name", "", false}, {E, 4, "[]", "", false},
        {S, 5, "", "", false},        {E, 6, "[x", "", false},   {E, 7, "no equals", "", false},
        {E, 8, "", "no name", true},  {S, 9, "Last", "", false},
    };
    TIniLines lines(text);
    TIniLine line;
    for (const Line& want : expected) {
        SCOPED_TRACE(want.number);
        ASSERT_TRUE(lines.Next(line));
        EXPECT_EQ(line.kind, want.kind);
        EXPECT_EQ(line.number, want.number);
        EXPECT_EQ(line.name.toString(), QString::fromUtf8(want.name));
        EXPECT_EQ(line.value.toString(), QString::fromUtf8(want.value));
        EXPECT_EQ(line.hasEquals, want.hasEquals);
    }
    // Next() returns false at the end of the text, so nothing follows the last section.
    EXPECT_FALSE(lines.Next(line));
}

// "[]" is no section line, as in a language file: a settings file reads it as
// a key of the section it stands in, and a language file passes it over.
TEST(IniFile, EmptyBracketsAreNoSectionInEitherReader) {
    const TIniFile ini = TIniFile::Parse(QStringLiteral("[a]\n[]\nk=v\n"));
    EXPECT_EQ(ini.SectionNames(), QStringList{QStringLiteral("a")});
    EXPECT_EQ(ini.Section(QStringLiteral("a")).Lines(),
              (QStringList{QStringLiteral("[]="), QStringLiteral("k=v")}));

    TIniFile empty;
    empty.SetValue(QString(), QStringLiteral("k"), QStringLiteral("v"));
    // The blank inside the brackets matters: written as "[]" the header would read back as a key,
    // and k would lose its section.
    EXPECT_EQ(empty.Serialize(), QStringLiteral("[ ]\nk=v\n"));
    EXPECT_EQ(TIniFile::Parse(empty.Serialize()), empty);
}

TEST(IniFile, WriteThenReadGivesTheSameContents) {
    TempProgramFolder folder;
    TIniFile ini;
    ini.SetValue(QStringLiteral("FmMain"), QStringLiteral("Width"), QStringLiteral("650"));
    ini.SetValue(QStringLiteral("DlgLinks"), QStringLiteral("chk_Protect.Checked"),
                 QStringLiteral("true"));
    // Section and key match the first call despite their case, so this replaces 650 by 700 and
    // keeps the spelling "Width", as the raw file shows below.
    ini.SetValue(QStringLiteral("fmmain"), QStringLiteral("WIDTH"), QStringLiteral("700"));
    // Letters outside Latin-1 show that the encoding used for writing is also the one used for
    // reading.
    ini.SetValue(QStringLiteral("FmMain"), QStringLiteral("Caption"), QStringLiteral("Текст ✓"));
    const QString path = folder.File(QStringLiteral("quillora.ini"));
    ini.Write(path);

    EXPECT_EQ(TIniFile::Read(path), ini);
    EXPECT_EQ(TIniFile::Read(path).Value(QStringLiteral("FmMain"), QStringLiteral("Width")),
              QStringLiteral("700"));
    EXPECT_TRUE(folder.Read(QStringLiteral("quillora.ini")).contains("Width=700\n"));
}

TEST(IniFile, MissingUnreadableOrOversizedFileReadsAsEmpty) {
    TempProgramFolder folder;
    // A pipe or a device would block or never end; none of them is read.
    MakeFifo(folder.File(QStringLiteral("pipe.ini")));
    // A device like this reports no useful size yet delivers bytes without end, so a size check
    // alone would not stop the reader.
    MakeLink(QStringLiteral("/dev/zero"), folder.File(QStringLiteral("zero.ini")));
    folder.MakeFolder(QStringLiteral("folder.ini"));
    // One byte above the limit, the smallest size that has to be refused. The file is sparse and
    // takes hardly any disk space.
    MakeSparseFile(folder.File(QStringLiteral("huge.ini")), kDataFileLimit + 1);
    for (const char* name : {"none.ini", "pipe.ini", "zero.ini", "folder.ini", "huge.ini"}) {
        EXPECT_TRUE(TIniFile::Read(folder.File(QString::fromUtf8(name))).SectionNames().isEmpty())
            << name;
    }
}

TEST(IniFile, ASectionNamedOnlyByBlanksKeepsItsKeysWhenWrittenBack) {
    // "[ ]" opens a section with an empty name, while the later "[]" is just a key in it, so both
    // y and z belong to that section. If its header were lost in writing, they would end up under
    // "a".
    const TIniFile ini = TIniFile::Parse(QStringLiteral("[a]\nx=1\n[ ]\ny=2\n[]\nz=3\n"));
    EXPECT_EQ(ini.SectionNames(), (QStringList{QStringLiteral("a"), QString()}));
    const TIniFile again = TIniFile::Parse(ini.Serialize());
    EXPECT_EQ(again, ini);
    EXPECT_FALSE(again.Contains(QStringLiteral("a"), QStringLiteral("y")));
    EXPECT_EQ(again.Value(QString(), QStringLiteral("z")), QStringLiteral("3"));
}

// Random files of the pieces INI lines are made of, blanks, brackets, "=",
// ";", line breaks of every kind and letters whose case folding is unusual:
// whatever a file holds, what the writer writes for it reads back the same.
TEST(IniFile, WhatTheWriterWritesReadsBackTheSameForRandomFiles) {
    const QStringList pieces{
        QStringLiteral("["),      QStringLiteral("]"),      QStringLiteral("[ ]"),
        QStringLiteral("[]"),     QStringLiteral("="),      QStringLiteral(";"),
        QStringLiteral(" "),      QStringLiteral("\t"),     QStringLiteral("\r"),
        QStringLiteral("\n"),     QStringLiteral("\r\n"),   QStringLiteral("\u2028"),
        QStringLiteral("k"),      QStringLiteral("K"),      QStringLiteral("v"),
        QStringLiteral("\u00DF"), QStringLiteral("\u1E9E"), QStringLiteral("\u0130"),
        QStringLiteral("\u03C2"), QStringLiteral("\u03A3"), QStringLiteral("\u00A0"),
        QStringLiteral("\uFEFF")};
    TempProgramFolder folder;
    const QString path = folder.File(QStringLiteral("random.ini"));
    // The fixed seed gives the same 3000 files on each run, so a reported file number can be
    // looked up again. The plain remainder is used because the library's distributions may differ
    // between implementations.
    std::mt19937 random(20240611);
    for (int file = 0; file < 3000; ++file) {
        QString text;
        // Between 0 and 59 pieces, so empty files occur too.
        const int length = int(random() % 60);
        for (int i = 0; i < length; ++i) {
            text += pieces[qsizetype(random() % pieces.size())];
        }
        const TIniFile ini = TIniFile::Parse(text);
        const QString written = ini.Serialize();
        const TIniFile again = TIniFile::Parse(written);
        ASSERT_EQ(again, ini) << "file " << file << ": " << text.toStdString() << "\nwritten as\n"
                              << written.toStdString();
        // Writing once more must give the same text, so repeated saves do not slowly change a
        // file.
        ASSERT_EQ(again.Serialize(), written) << "file " << file;
        // Only each hundredth file, 30 in all, goes through the disk, which keeps the run short.
        if (file % 100 == 0) {
            ini.Write(path);
            ASSERT_EQ(TIniFile::Read(path), ini) << "file " << file << " on disk";
        }
    }
}

TEST(PropStorMan, WritesKeepOtherSectionsAndFollowTheFileName) {
    TempProgramFolder folder;
    TPropStorMan store;
    store.SetFileName(folder.File(QStringLiteral("quillora.ini")));
    store.WriteSection(
        QStringLiteral("DlgLinks"),
        TNameValueList({{QStringLiteral("chk_Protect.Checked"), TPropStorMan::FromBool(false)}}));
    // The second write must read the file again or remember it, since DlgLinks from the first has
    // to survive.
    store.WriteSection(QStringLiteral("FmMain"),
                       TNameValueList({{QStringLiteral("Width"), QStringLiteral("700")}}));

    // The default is the opposite of the stored value, so false can only come from the file.
    EXPECT_FALSE(
        store.ReadBool(QStringLiteral("DlgLinks"), QStringLiteral("chk_Protect.Checked"), true));
    EXPECT_EQ(store.ReadInt(QStringLiteral("FmMain"), QStringLiteral("Width"), 0), 700);
    EXPECT_EQ(store.ReadInt(QStringLiteral("FmMain"), QStringLiteral("Height"), 500), 500);

    store.SetFileName(folder.File(QStringLiteral("quillora.defaults")));
    // The new name counts at once: this file does not exist yet, so the default 650 comes back and
    // not the 700 of the other file.
    EXPECT_EQ(store.ReadInt(QStringLiteral("FmMain"), QStringLiteral("Width"), 650), 650);
    store.ReplaceSection(QStringLiteral("FmMain"),
                         TNameValueList({{QStringLiteral("Width"), QStringLiteral("650")}}));
    EXPECT_TRUE(QFile::exists(folder.File(QStringLiteral("quillora.defaults"))));
    EXPECT_EQ(TIniFile::Read(folder.File(QStringLiteral("quillora.ini")))
                  .Value(QStringLiteral("FmMain"), QStringLiteral("Width")),
              QStringLiteral("700"));
}

// A settings file of a hundred thousand keys in one section, saved the way
// the main window saves its property set at exit: key by key.
TEST(PropStorMan, ASectionOfAHundredThousandKeysIsSavedWhole) {
    constexpr int kKeys = 100000;
    TempProgramFolder folder;
    QByteArray text = "[FmMain]\n";
    for (int i = 0; i < kKeys; ++i) {
        text += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    }
    folder.Write(QStringLiteral("quillora.ini"), text);
    TPropStorMan store;
    store.SetFileName(folder.File(QStringLiteral("quillora.ini")));

    // Finding each key by a scan from the front would take about 5 billion comparisons here
    // (100000 * 100000 / 2), so SetValue has to locate names faster than that.
    store.Modify([](TIniFile& ini) {
        // A copy, not a reference: the loop walks it while SetValue changes the section in ini.
        const TNameValueList set = ini.Section(QStringLiteral("FmMain"));
        for (const auto& entry : set.Entries()) {
            ini.SetValue(QStringLiteral("FmMain"), entry.name.toUpper(), entry.value + u'!');
        }
        ini.SetValue(QStringLiteral("FmMain"), QStringLiteral("Added"), QStringLiteral("yes"));
    });

    const TNameValueList saved = store.Load().Section(QStringLiteral("fmmain"));
    // The upper-case names match the existing keys, so only "Added" raises the count, to 100001;
    // "Key0" keeps its spelling for the same reason.
    ASSERT_EQ(saved.Count(), kKeys + 1);
    EXPECT_EQ(saved.Entries().first().name, QStringLiteral("Key0"));
    EXPECT_EQ(saved.Value(QStringLiteral("key99999")), QStringLiteral("99999!"));
    EXPECT_EQ(saved.Entries().last().name, QStringLiteral("Added"));
}

// A settings file the reader refuses is said once, with the reader's reason,
// and kept: what the program saves goes beside it.
TEST(PropStorMan, AFileThatCannotBeReadIsToldOnceAndKeptTheSettingsGoingBesideIt) {
    TempProgramFolder folder;
    ErrorRecorder errors;
    const QString path = folder.File(QStringLiteral("quillora.ini"));
    const QString aside = path + QStringLiteral(".new");
    // 17 * 1048576 = 17825792 bytes, the figure in the message, and above the 16 MB limit.
    constexpr qint64 kSize = qint64(17) << 20;
    MakeSparseFile(path, kSize);
    TPropStorMan store;
    store.SetFileName(path);

    // A refused file behaves like an empty one for reading, so the default comes back.
    EXPECT_EQ(store.ReadInt(QStringLiteral("FmMain"), QStringLiteral("Width"), 650), 650);
    store.WriteSection(QStringLiteral("FmMain"),
                       TNameValueList({{QStringLiteral("Width"), QStringLiteral("700")}}));
    store.WriteSection(
        QStringLiteral("DlgLinks"),
        TNameValueList({{QStringLiteral("chk_Protect.Checked"), TPropStorMan::FromBool(false)}}));

    EXPECT_EQ(QFileInfo(path).size(), kSize);
    // A sparse file reads as zero bytes, so as many zeros as the size means that nothing was
    // written into it.
    EXPECT_EQ(folder.Read(QStringLiteral("quillora.ini")).count('\0'), kSize) << "unchanged";
    // Once settings have gone to the side file, reads take their values from there.
    EXPECT_EQ(store.ReadInt(QStringLiteral("FmMain"), QStringLiteral("Width"), 650), 700);
    // Both sections are present, so the second write built on the side file and did not start over
    // from the refused one.
    EXPECT_EQ(TIniFile::Read(aside).SectionNames(),
              (QStringList{QStringLiteral("FmMain"), QStringLiteral("DlgLinks")}));
    // One read and two writes met the same bad file, yet only one error may be reported.
    ASSERT_EQ(errors.Errors().size(), 1) << errors.Errors().join(u'\n').toStdString();
    const QString& message = errors.Errors().first();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot open file \"%1\". The file is 17 MB "
                                                  "(17825792 bytes); at most 16 MB can be read.")
                                       .arg(path)))
        << message.toStdString();
    EXPECT_TRUE(message.contains(aside)) << message.toStdString();

    // A file that is missing is no such case: it is made where it belongs.
    store.SetFileName(folder.File(QStringLiteral("quillora.defaults")));
    store.WriteSection(QStringLiteral("FmMain"),
                       TNameValueList({{QStringLiteral("Width"), QStringLiteral("650")}}));
    EXPECT_TRUE(QFileInfo::exists(folder.File(QStringLiteral("quillora.defaults"))));
    EXPECT_EQ(errors.Errors().size(), 1);
}

TEST(PropStorMan, AWriteThatChangesNothingLeavesTheFileAlone) {
    TempProgramFolder folder;
    folder.Write(QStringLiteral("quillora.ini"), "; hand-written\n[FmMain]\nWidth = 700\n");
    TPropStorMan store;
    store.SetFileName(folder.File(QStringLiteral("quillora.ini")));
    store.WriteSection(QStringLiteral("FmMain"),
                       TNameValueList({{QStringLiteral("Width"), QStringLiteral("700")}}));
    // Rewriting would drop the comment and turn "Width = 700" into "Width=700", so equal bytes
    // prove that no save took place.
    EXPECT_EQ(folder.Read(QStringLiteral("quillora.ini")),
              "; hand-written\n[FmMain]\nWidth = 700\n");
}

TEST(PropStorMan, AFailedSaveRaisesAndLeavesTheOldFileWhole) {
    TempProgramFolder folder;
    folder.Write(QStringLiteral("quillora.ini"), "[FmMain]\nWidth=700\n");
    TPropStorMan store;
    store.SetFileName(folder.File(QStringLiteral("quillora.ini")));
    const TNameValueList longValue({{QStringLiteral("Caption"), QString(4096, u'x')}});
    {
        // 4096 characters cannot fit into 64 bytes, so the save fails partway. The block lifts the
        // limit before the file is checked and further ones are written.
        ScopedFileSizeLimit diskAlmostFull(64);
        EXPECT_THROW(store.WriteSection(QStringLiteral("FmMain"), longValue), AppError);
    }
    EXPECT_EQ(folder.Read(QStringLiteral("quillora.ini")), "[FmMain]\nWidth=700\n");

    // A regular file stands where the path needs a folder, so the settings file cannot be created
    // below it.
    folder.Write(QStringLiteral("plainfile"), "x");
    store.SetFileName(folder.File(QStringLiteral("plainfile/quillora.ini")));
    try {
        store.WriteSection(QStringLiteral("FmMain"), longValue);
        FAIL() << "no error for a folder that cannot hold the file";
    } catch (const AppError& e) {
        // Only the start is compared, because the reason that follows may vary with the system.
        EXPECT_TRUE(e.Text().startsWith(
            QStringLiteral("Cannot create file \"%1\". ").arg(store.FileName())))
            << e.Text().toStdString();
    }
}
