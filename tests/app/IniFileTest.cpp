#include <gtest/gtest.h>

#include <QFile>
#include <QFileDevice>

#include "app/AppError.h"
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

TEST(IniFile, MissingFileReadsAsEmpty) {
    TempProgramFolder folder;
    EXPECT_TRUE(TIniFile::Read(folder.File(QStringLiteral("none.ini"))).SectionNames().isEmpty());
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
