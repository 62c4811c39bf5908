#include <gtest/gtest.h>
#include <random>

#include <QFile>
#include <QFileDevice>

#include "app/AppError.h"
#include "app/FileIo.h"
#include "app/IniFile.h"
#include "app/PropStorMan.h"
#include "tests/support/TestSupport.h"

TEST(IniFile, ReadingRules) {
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

    EXPECT_EQ(ini.SectionNames(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")}));
    EXPECT_EQ(ini.Value(QStringLiteral("ALPHA"), QStringLiteral("Plain")), QStringLiteral("value"));
    EXPECT_EQ(ini.Value(QStringLiteral("alpha"), QStringLiteral("withEquals")),
              QStringLiteral("a=b=c"));
    EXPECT_TRUE(ini.Contains(QStringLiteral("alpha"), QStringLiteral("bare line")));
    EXPECT_EQ(ini.Value(QStringLiteral("alpha"), QStringLiteral("bare line"), QStringLiteral("?")),
              QString());
    EXPECT_EQ(ini.Value(QStringLiteral("alpha"), QStringLiteral("late")),
              QStringLiteral("merged into the first Alpha"));
    EXPECT_EQ(ini.Value(QStringLiteral("Beta"), QStringLiteral("k")), QStringLiteral("v"));
    EXPECT_FALSE(ini.Contains(QStringLiteral("alpha"), QStringLiteral("; comment")));
    EXPECT_FALSE(ini.Contains(QStringLiteral("alpha"), QStringLiteral("orphan")));

    EXPECT_EQ(ini.Section(QStringLiteral("alpha")).Lines(),
              (QStringList{QStringLiteral("plain=value"), QStringLiteral("withEquals=a=b=c"),
                           QStringLiteral("bare line="), QStringLiteral("empty="),
                           QStringLiteral("late=merged into the first Alpha")}));
}

TEST(IniFile, WriteThenReadGivesTheSameContents) {
    TempProgramFolder folder;
    TIniFile ini;
    ini.SetValue(QStringLiteral("FmMain"), QStringLiteral("Width"), QStringLiteral("650"));
    ini.SetValue(QStringLiteral("DlgLinks"), QStringLiteral("chk_Protect.Checked"),
                 QStringLiteral("true"));
    ini.SetValue(QStringLiteral("fmmain"), QStringLiteral("WIDTH"), QStringLiteral("700"));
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
    MakeLink(QStringLiteral("/dev/zero"), folder.File(QStringLiteral("zero.ini")));
    folder.MakeFolder(QStringLiteral("folder.ini"));
    MakeSparseFile(folder.File(QStringLiteral("huge.ini")), kDataFileLimit + 1);
    for (const char* name : {"none.ini", "pipe.ini", "zero.ini", "folder.ini", "huge.ini"}) {
        EXPECT_TRUE(TIniFile::Read(folder.File(QString::fromUtf8(name))).SectionNames().isEmpty())
            << name;
    }
}

TEST(IniFile, ASectionNamedOnlyByBlanksKeepsItsKeysWhenWrittenBack) {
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
    std::mt19937 random(20240611);
    for (int file = 0; file < 3000; ++file) {
        QString text;
        const int length = int(random() % 60);
        for (int i = 0; i < length; ++i) {
            text += pieces[qsizetype(random() % pieces.size())];
        }
        const TIniFile ini = TIniFile::Parse(text);
        const QString written = ini.Serialize();
        const TIniFile again = TIniFile::Parse(written);
        ASSERT_EQ(again, ini) << "file " << file << ": " << text.toStdString() << "\nwritten as\n"
                              << written.toStdString();
        ASSERT_EQ(again.Serialize(), written) << "file " << file;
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
    store.WriteSection(QStringLiteral("FmMain"),
                       TNameValueList({{QStringLiteral("Width"), QStringLiteral("700")}}));

    EXPECT_FALSE(
        store.ReadBool(QStringLiteral("DlgLinks"), QStringLiteral("chk_Protect.Checked"), true));
    EXPECT_EQ(store.ReadInt(QStringLiteral("FmMain"), QStringLiteral("Width"), 0), 700);
    EXPECT_EQ(store.ReadInt(QStringLiteral("FmMain"), QStringLiteral("Height"), 500), 500);

    store.SetFileName(folder.File(QStringLiteral("quillora.defaults")));
    EXPECT_EQ(store.ReadInt(QStringLiteral("FmMain"), QStringLiteral("Width"), 650), 650);
    store.ReplaceSection(QStringLiteral("FmMain"),
                         TNameValueList({{QStringLiteral("Width"), QStringLiteral("650")}}));
    EXPECT_TRUE(QFile::exists(folder.File(QStringLiteral("quillora.defaults"))));
    EXPECT_EQ(TIniFile::Read(folder.File(QStringLiteral("quillora.ini")))
                  .Value(QStringLiteral("FmMain"), QStringLiteral("Width")),
              QStringLiteral("700"));
}

TEST(PropStorMan, AWriteThatChangesNothingLeavesTheFileAlone) {
    TempProgramFolder folder;
    folder.Write(QStringLiteral("quillora.ini"), "; hand-written\n[FmMain]\nWidth = 700\n");
    TPropStorMan store;
    store.SetFileName(folder.File(QStringLiteral("quillora.ini")));
    store.WriteSection(QStringLiteral("FmMain"),
                       TNameValueList({{QStringLiteral("Width"), QStringLiteral("700")}}));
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
        ScopedFileSizeLimit diskAlmostFull(64);
        EXPECT_THROW(store.WriteSection(QStringLiteral("FmMain"), longValue), AppError);
    }
    EXPECT_EQ(folder.Read(QStringLiteral("quillora.ini")), "[FmMain]\nWidth=700\n");

    folder.Write(QStringLiteral("plainfile"), "x");
    store.SetFileName(folder.File(QStringLiteral("plainfile/quillora.ini")));
    try {
        store.WriteSection(QStringLiteral("FmMain"), longValue);
        FAIL() << "no error for a folder that cannot hold the file";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.Text().startsWith(
            QStringLiteral("Cannot create file \"%1\". ").arg(store.FileName())))
            << e.Text().toStdString();
    }
}
