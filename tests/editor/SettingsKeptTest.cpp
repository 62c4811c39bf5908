// What the settings must never lose: the addresses across Load Defaults, the
// language across added or removed language files, the window's size across
// panels shown, and a run's changes when the session asks them saved.
#include <QGuiApplication>
#include <QSessionManager>

#include "app/Addresses.h"
#include "protect/Dlg_Links.h"
#include "tests/editor/SettingsFixture.h"

namespace {

const QString kLanguageTagKey =
    QStringLiteral("Dock_Menu.tbar_Menu.mnu_View.mnu_View_Languages.<P>.Tag");

}  // namespace

// The settings file is the only place the addresses are set; the defaults
// file never holds them, so Load Defaults must not take them away.
TEST_F(Settings, LoadDefaultsKeepsTheAddressesAndDropsTheRest) {
    Stop();
    TIniFile settings = Stored(kSettings);
    settings.SetValue(TAddresses::kSection, QStringLiteral("ForumServer"),
                      QStringLiteral("https://forum.example.org"));
    settings.SetValue(TAddresses::kSection, QStringLiteral("SupportMail"),
                      QStringLiteral("help@example.org"));
    settings.SetValue(TDlgLinks::kSection, QStringLiteral("chk_Protect.Checked"),
                      QStringLiteral("false"));
    settings.Write(folder_.File(kSettings));
    Start();

    Item("mnu_Opt_Defaults")->trigger();
    const TIniFile kept = Stored(kSettings);
    EXPECT_EQ(kept.SectionNames(), QStringList{TAddresses::kSection});
    EXPECT_EQ(kept.Section(TAddresses::kSection), settings.Section(TAddresses::kSection));

    Restart();
    EXPECT_EQ(dm_->Addresses().ForumServer, QStringLiteral("https://forum.example.org"));
    EXPECT_EQ(dm_->Addresses().SupportMail, QStringLiteral("help@example.org"));
    EXPECT_FALSE(Stored(kSettings).HasSection(TDlgLinks::kSection));
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

// The language is kept by its file, not only by its place in the list of
// files, which a file added or removed changes.
TEST_F(Settings, TheChosenLanguageStaysWhateverLanguageFilesComeOrGo) {
    LanguageItems().at(2)->trigger();  // Russian, after Deutsch
    ASSERT_EQ(dm_->LanguageName(), QStringLiteral("Russian"));
    Stop();
    // Sorts first: Russian moves from index 2 to 3.
    folder_.Write(QStringLiteral("languages/Catalan.lng"),
                  "LANGID=1027\r\n[FmMain]\r\n2=&Fitxer\r\n");
    Start();
    EXPECT_EQ(dm_->LanguageName(), QStringLiteral("Russian"));
    EXPECT_EQ(fm_->LanguageTag(), 3);
    EXPECT_TRUE(LanguageItems().at(3)->isChecked());
    Stop();
    const TIniFile stored = Stored(kSettings);
    EXPECT_EQ(stored.Value(QStringLiteral("FmMain"), kLanguageTagKey), QStringLiteral("3"));
    EXPECT_EQ(stored.Value(
                  QStringLiteral("FmMain"),
                  QStringLiteral("Dock_Menu.tbar_Menu.mnu_View.mnu_View_Languages.<P>.LangFile")),
              QStringLiteral("Russian.lng"));

    // Its file gone, the language is not the one that took its place.
    QFile::remove(folder_.File(QStringLiteral("languages/Russian.lng")));
    folder_.Write(QStringLiteral("languages/Zulu.lng"),
                  "LANGID=1077\r\n[FmMain]\r\n2=&Ifayela\r\n");
    Start();
    EXPECT_EQ(dm_->Translator().CurrentLangId(), 1033);

    // Another file for the same language serves when the chosen one is gone.
    folder_.Write(QStringLiteral("languages/Russkij.lng"),
                  "LANGID=1049\r\n[FmMain]\r\n2=&Файлы\r\n");
    Restart();
    EXPECT_EQ(MenuTitle("mnu_File"), QStringLiteral("&Файлы"));

    // Settings kept before the file was named give the index alone.
    Stop();
    folder_.Write(kSettings, "[FmMain]\n" + kLanguageTagKey.toUtf8() + "=1\n");
    Start();
    EXPECT_EQ(dm_->LanguageName(), QStringLiteral("Catalan"));
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

// In Russian the smiles panel's tabs are longer than the window is high; its
// tabs scroll instead of the window growing.
TEST_F(Settings, ShowingOrHidingAPanelLeavesTheWindowsSize) {
    LanguageItems().at(2)->trigger();
    ASSERT_EQ(fm_->size(), QSize(650, 500));
    for (const char* panel : {"pnl_Smiles", "pnl_Table"}) {
        Panel(panel)->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(fm_->size(), QSize(650, 500)) << panel;
        Panel(panel)->hide();
        QCoreApplication::processEvents();
        EXPECT_EQ(fm_->size(), QSize(650, 500)) << panel;
    }
    Stop();
    EXPECT_EQ(Stored(kSettings).Value(QStringLiteral("FmMain"), QStringLiteral("<P>.Height")),
              QStringLiteral("500"));
}

// Where the window must grow after all, because what it holds needs more
// room (a narrow window whose menu bar wraps onto more lines in another
// language), it grows on the screen, but the size kept is the user's.
TEST_F(Settings, AWindowGrownToItsMinimumKeepsTheSizeTheUserGaveIt) {
    fm_->resize(420, 1);
    QCoreApplication::processEvents();
    const QSize chosen = fm_->size();
    LanguageItems().at(2)->trigger();
    QCoreApplication::processEvents();
    ASSERT_GT(fm_->height(), chosen.height());
    Stop();
    const TIniFile stored = Stored(kSettings);
    EXPECT_EQ(stored.Value(QStringLiteral("FmMain"), QStringLiteral("<P>.Width")),
              QString::number(chosen.width()));
    EXPECT_EQ(stored.Value(QStringLiteral("FmMain"), QStringLiteral("<P>.Height")),
              QString::number(chosen.height()));
}

// A logout asks the program to save before it may end it: the settings are
// written then, and the window stays.
TEST_F(Settings, ALogoutsRequestToSaveWritesTheSettingsAtOnce) {
    ThemeItem(QStringLiteral("Eos"))->trigger();
    ASSERT_FALSE(Exists(kSettings));
    // Only Qt makes session managers; the window never touches the one it is
    // handed, so storage of the right size stands in for it.
    alignas(QSessionManager) unsigned char manager[sizeof(QSessionManager)];
    emit qGuiApp->commitDataRequest(*reinterpret_cast<QSessionManager*>(manager));
    EXPECT_EQ(Stored(kSettings).Value(QStringLiteral("ExtraOptions"), QStringLiteral("Theme")),
              QStringLiteral("Eos"));
    EXPECT_TRUE(fm_->isVisible());
}
