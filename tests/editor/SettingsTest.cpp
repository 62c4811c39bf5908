#include <QCursor>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTextBrowser>
#include <QToolBar>

#include "app/IniFile.h"
#include "app/LanguageNames.h"
#include "app/Themes.h"
#include "editor/SpellingMenu.h"
#include "markup/Frm_Html.h"
#include "protect/Dlg_Links.h"
#include "tests/editor/SettingsFixture.h"

TEST_F(Settings, FirstStartWritesTheDefaultsOnceTheWindowIsUpAndTheSettingsAtExit) {
    EXPECT_TRUE(Exists(kDefaults));
    EXPECT_FALSE(Exists(kSettings));
    const TIniFile defaults = Stored(kDefaults);
    EXPECT_EQ(defaults.Value("ExtraOptions", "Theme"), QStringLiteral("Aluminum"));
    EXPECT_EQ(defaults.Value("FmMain", "<P>.Width"), QStringLiteral("650"));
    EXPECT_EQ(defaults.Value("FmMain", kAutoSaveKey), QStringLiteral("true"));
    EXPECT_EQ(defaults.Value("LastLayout @ tbar_Editor", "Visible"), QStringLiteral("true"));
    EXPECT_EQ(defaults.Value("LastLayout @ pnl_Smiles", "Visible"), QStringLiteral("false"));

    Stop();
    EXPECT_TRUE(Exists(kSettings));
    EXPECT_EQ(Stored(kSettings).Value("FmMain", "<P>.Height"), QStringLiteral("500"));
    EXPECT_EQ(Stored(kDefaults), defaults);  // an existing defaults file is never changed
}

TEST_F(Settings, PlacementOptionsThemeLanguageAndLayoutLastIntoTheNextRun) {
    fm_->move(40, 30);
    fm_->resize(700, 520);
    Item("mnu_Opt_AutoSave")->trigger();
    ThemeItem(QStringLiteral("Whidbey"))->trigger();
    LanguageItems().at(1)->trigger();  // Deutsch, the first file by name
    ASSERT_EQ(MenuTitle("mnu_File"), QStringLiteral("&Datei"));
    Item("vis_Editor")->trigger();
    Panel("pnl_Smiles")->show();
    fm_->removeToolBar(Bar("tbar_Insert"));
    fm_->addToolBar(Qt::TopToolBarArea, Bar("tbar_Insert"));
    Bar("tbar_Insert")->show();

    Restart();
    EXPECT_EQ(fm_->pos(), QPoint(40, 30));
    EXPECT_EQ(fm_->size(), QSize(700, 520));
    EXPECT_FALSE(Item("mnu_Opt_AutoSave")->isChecked());
    EXPECT_TRUE(Item("mnu_Opt_PSelection")->isChecked());
    EXPECT_EQ(dm_->Switcher().Theme(), QStringLiteral("Whidbey"));
    EXPECT_TRUE(ThemeItem(QStringLiteral("Whidbey"))->isChecked());
    EXPECT_EQ(MenuTitle("mnu_File"), QStringLiteral("&Datei"));
    EXPECT_EQ(dm_->Action(TActionId::EditCut)->text(), QStringLiteral("&Ausschneiden"));
    EXPECT_EQ(dm_->LanguageName(), QStringLiteral("Deutsch"));
    EXPECT_EQ(fm_->LanguageTag(), 1);
    EXPECT_TRUE(LanguageItems().at(1)->isChecked());
    EXPECT_TRUE(Bar("tbar_Editor")->isHidden());
    EXPECT_FALSE(Item("vis_Editor")->isChecked());
    EXPECT_TRUE(Panel("pnl_Smiles")->isVisible());
    EXPECT_NE(fm_->SmilesFrame(), nullptr);  // a panel that comes back makes its frame
    EXPECT_EQ(fm_->toolBarArea(Bar("tbar_Insert")), Qt::TopToolBarArea);
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

TEST_F(Settings, LoadDefaultsBringsTheFirstRunBackAtOnceAndDeletesTheSettingsFile) {
    const QPoint firstPosition = fm_->pos();
    Stop();  // the settings file exists from here on
    Start();
    fm_->move(10, 20);
    fm_->resize(720, 540);
    Item("mnu_Opt_AutoSave")->trigger();
    Item("mnu_Opt_ShortTags")->trigger();
    ThemeItem(QStringLiteral("Eos"))->trigger();
    LanguageItems().at(2)->trigger();  // Russian
    Item("vis_Formats")->trigger();
    // The dialogs' sections go with the settings file.
    dm_->PropStorMan().WriteSection(
        TDlgLinks::kSection,
        TNameValueList({{QStringLiteral("chk_Protect.Checked"), QStringLiteral("false")}}));
    ASSERT_TRUE(Exists(kSettings));

    Item("mnu_Opt_Defaults")->trigger();
    EXPECT_FALSE(Exists(kSettings));
    EXPECT_EQ(dm_->PropStorMan().FileName(), folder_.File(kSettings));
    EXPECT_EQ(fm_->pos(), firstPosition);
    EXPECT_EQ(fm_->size(), QSize(650, 500));
    EXPECT_TRUE(Item("mnu_Opt_AutoSave")->isChecked());
    EXPECT_FALSE(Item("mnu_Opt_ShortTags")->isChecked());
    EXPECT_EQ(dm_->Switcher().Theme(), QStringLiteral("Aluminum"));
    EXPECT_EQ(MenuTitle("mnu_File"), QStringLiteral("&File"));
    EXPECT_EQ(fm_->LanguageTag(), 0);
    EXPECT_FALSE(Bar("tbar_Format")->isHidden());

    Stop();
    EXPECT_TRUE(Exists(kSettings));
    EXPECT_FALSE(Stored(kSettings).HasSection(TDlgLinks::kSection));
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

TEST_F(Settings, LoadDefaultsWithoutADefaultsFileDoesNothing) {
    Restart();
    QFile::remove(folder_.File(kDefaults));
    Item("vis_Editor")->trigger();
    Item("mnu_Opt_Defaults")->trigger();
    EXPECT_TRUE(Exists(kSettings));
    EXPECT_TRUE(Bar("tbar_Editor")->isHidden());
    EXPECT_TRUE(recorder_.Errors().isEmpty());
}

// A settings file someone else wrote: nothing in it stops the start, what
// can be read is taken, and the window stays where it can be reached.
TEST_F(Settings, JunkSettingsStartCleanly) {
    Stop();
    folder_.Write(kSettings,
                  "\x01\x02\xFF garbage\n[FmMain]\n<P>.Left=90000\n<P>.Top=-abc\n"
                  "<P>.Width=-5\n<P>.WindowState=upside down\n<P>.PixelsPerInch=0\n" +
                      kAutoSaveKey.toUtf8() +
                      "=maybe\n"
                      "Dock_Menu.tbar_Menu.mnu_View.mnu_View_Languages.<P>.Tag=99\n"
                      "[ExtraOptions]\nTheme=Luna\n"
                      "[Items]\nCount=4\n0=tbar_Files\n1=tbar_Nowhere,act_Exit,0\n"
                      "2=tbar_Files,act_Exit,Ctrl+Q\n3=tbar_Files,act_File_New,NotAKey\n"
                      "[Layouts]\nCount=1\n0=LastLayout\n"
                      "[LastLayout @ ExtraOptions]\nState=%%%not base64\nDock_L=-7\n"
                      "[LastLayout @ tbar_Files]\nVisible=perhaps\nDock=Sideways\nRow=x\n"
                      "[LastLayout @ pnl_Smiles]\nDock=Floating\nFloatLeft=a\n");
    Start();

    const QRect screen = fm_->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(fm_->frameGeometry()))
        << fm_->frameGeometry().x() << "," << fm_->frameGeometry().y() << " "
        << fm_->frameGeometry().width() << "x" << fm_->frameGeometry().height() << " in "
        << screen.x() << "," << screen.y() << " " << screen.width() << "x" << screen.height();
    EXPECT_EQ(fm_->size(), QSize(650, 500));
    EXPECT_TRUE(Item("mnu_Opt_AutoSave")->isChecked());
    EXPECT_EQ(dm_->Switcher().Theme(), QStringLiteral("Aluminum"));
    // An index beyond the language list is the built-in language.
    EXPECT_EQ(MenuTitle("mnu_File"), QStringLiteral("&File"));
    EXPECT_EQ(dm_->Translator().CurrentLangId(), 1033);
    EXPECT_FALSE(Bar("tbar_Files")->actions().contains(dm_->Action(TActionId::Exit)));
    EXPECT_EQ(dm_->Action(TActionId::FileNew)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(fm_->toolBarArea(Bar("tbar_Files")), Qt::TopToolBarArea);
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

// A settings file over the readers' limit: the start says so once, naming
// the file and its size, and the run's settings go beside it, never over it.
TEST_F(Settings, ASettingsFileTooLargeToReadIsToldOnceAndKept) {
    Stop();
    constexpr qint64 kSize = qint64(17) << 20;
    MakeSparseFile(folder_.File(kSettings), kSize);
    Start();
    Item("mnu_Opt_AutoSave")->trigger();
    Stop();

    EXPECT_EQ(QFileInfo(folder_.File(kSettings)).size(), kSize);
    EXPECT_EQ(folder_.Read(kSettings).count('\0'), kSize) << "the file is as it was";
    const TIniFile aside = Stored(kSettings + QStringLiteral(".new"));
    EXPECT_EQ(aside.Value("FmMain", kAutoSaveKey), QStringLiteral("false"));
    EXPECT_EQ(aside.Value("ExtraOptions", "Theme"), QStringLiteral("Aluminum"));
    ASSERT_EQ(recorder_.Errors().size(), 1) << recorder_.Errors().join(u'\n').toStdString();
    const QString& message = recorder_.Errors().first();
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("Cannot open file \"%1\". The file is 17 MB").arg(folder_.File(kSettings))))
        << message.toStdString();
    EXPECT_TRUE(message.contains(folder_.File(kSettings + QStringLiteral(".new"))))
        << message.toStdString();
}

// Qt may refuse the exact placement it wrote in another version; the readable
// keys then place the toolbars and panels.
TEST_F(Settings, ReadableLayoutKeysServeWhenQtRejectsItsOwnPlacement) {
    Stop();
    folder_.Write(kSettings,
                  "[Layouts]\nCount=1\n0=LastLayout\n"
                  "[LastLayout @ ExtraOptions]\nState=AAAA/wAAAAD9AAAAAA==\nCentreState=AAAA\n"
                  "Dock_R=230\n"
                  "[LastLayout @ tbar_Files]\nVisible=true\nDock=Bottom\nRow=0\nPosition=300\n"
                  "[LastLayout @ tbar_Format]\nVisible=true\nDock=Bottom\nRow=0\nPosition=0\n"
                  "[LastLayout @ tbar_Specials]\nVisible=false\nDock=Top\nRow=1\nPosition=0\n"
                  "[LastLayout @ pnl_Smiles]\nVisible=true\nDock=Right\n"
                  "[LastLayout @ pnl_Table]\nVisible=true\nDock=Floating\nFloatLeft=100\n"
                  "FloatTop=120\nFloatWidth=400\nFloatHeight=260\n");
    Start();

    EXPECT_EQ(fm_->toolBarArea(Bar("tbar_Files")), Qt::BottomToolBarArea);
    EXPECT_LT(Bar("tbar_Format")->x(), Bar("tbar_Files")->x());
    EXPECT_TRUE(Bar("tbar_Specials")->isHidden());
    EXPECT_FALSE(Item("vis_Specials")->isChecked());
    EXPECT_TRUE(Panel("pnl_Smiles")->isVisible());
    EXPECT_EQ(Panel("pnl_Smiles")->width(), 230);
    EXPECT_TRUE(Panel("pnl_Table")->isFloating());
    EXPECT_EQ(Panel("pnl_Table")->geometry(), QRect(100, 120, 400, 260));
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

TEST_F(Settings, ThemesMenuListsDefaultThenTheOthersByNameAndTicksTheCurrent) {
    QStringList names;
    QStringList ticked;
    for (QAction* item : Find<QMenu>("mnu_View_Themes")->actions()) {
        names.append(item->text());
        if (item->isChecked()) {
            ticked.append(item->text());
        }
    }
    EXPECT_EQ(names, ThemeNames());
    EXPECT_EQ(ticked, QStringList{QStringLiteral("Aluminum")});
    ThemeItem(QStringLiteral("Zezio"))->trigger();
    EXPECT_EQ(CurrentThemeName(), QStringLiteral("Zezio"));
    // The editor follows the theme; the preview keeps the look of the forum's
    // page, whose style sheet paints it white below the text too.
    EXPECT_EQ(Memo()->palette().color(QPalette::Base), QColor(QStringLiteral("#0b0c0d")));
    QWidget* page = fm_->FrmPreview()->findChild<QTextBrowser*>()->viewport();
    // The page's background is the colour most of its pixels have: one pixel
    // may fall on a letter of the text that fills the view.
    const QImage shown = page->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            ++counts[shown.pixel(x, y)];
        }
    }
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(background)) {
            background = it.key();
        }
    }
    EXPECT_EQ(QColor(background), QColor(Qt::white));
    EXPECT_FALSE(ThemeItem(QStringLiteral("Aluminum"))->isChecked());
    EXPECT_TRUE(ThemeItem(QStringLiteral("Zezio"))->isChecked());
}

// Counts the changes of the application's palette, one for each theme put in
// place, for as long as it lives.
class ThemeApplications : public QObject {
public:
    ThemeApplications() { qApp->installEventFilter(this); }
    ~ThemeApplications() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
            ++count;
        }
        return false;
    }
};

// The stored theme is read and applied once, before the window is made, so
// that the window is built and shown in it and no other theme goes on first.
TEST_F(Settings, TheStoredThemeIsAppliedOnceBeforeTheWindowIsMade) {
    ThemeItem(QStringLiteral("Whidbey"))->trigger();
    Stop();
    int once = 0;
    {
        ApplyTheme(QStringLiteral("Default"));  // as the splash leaves it
        ThemeApplications applications;
        ApplyTheme(QStringLiteral("Whidbey"));
        once = applications.count;
        ApplyTheme(QStringLiteral("Default"));
    }
    ASSERT_GT(once, 0);

    ThemeApplications applications;
    dm_ = std::make_unique<TDmMain>();
    EXPECT_EQ(CurrentThemeName(), QStringLiteral("Whidbey"));
    EXPECT_EQ(applications.count, once);
    QSignalSpy changed(&dm_->Switcher(), &TThemeSwitcher::ThemeChanged);
    fm_ = std::make_unique<TFmMain>(*dm_);
    fm_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fm_.get()));
    EXPECT_EQ(applications.count, once);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(ThemeItem(QStringLiteral("Whidbey"))->isChecked());
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

// The status bar's notices are the window's texts: they come in the stored
// language from the start, and a notice still shown follows a switch.
TEST_F(Settings, TheStatusBarsNoticesFollowTheLanguage) {
    LanguageItems().at(1)->trigger();  // Deutsch
    Stop();
    const QString catalogue = folder_.File(QStringLiteral("tags/Korvane.ini"));
    ASSERT_TRUE(QFile::remove(catalogue));
    ASSERT_TRUE(QFile::remove(folder_.File(QStringLiteral("preview/Korvane.html"))));
    // Away from the window: a part that the notice above the editor moves
    // under the pointer would put its own hint in the notice's place.
    QCursor::setPos(-1000, -1000);
    Start();
    QCoreApplication::processEvents();
    EXPECT_EQ(
        fm_->AutoHintLabel()->text(),
        QStringLiteral("Formatierbefehle fügen nichts ein: keine Tags in \"%1\".").arg(catalogue));
    EXPECT_EQ(fm_->PreviewStateLabel()->text(), QStringLiteral("Vorschau fehlgeschlagen"));

    LanguageItems().at(2)->trigger();  // Russian
    EXPECT_EQ(fm_->AutoHintLabel()->text(),
              QStringLiteral("Команды форматирования ничего не вставляют: нет тегов в \"%1\".")
                  .arg(catalogue));
    EXPECT_EQ(fm_->PreviewStateLabel()->text(), QStringLiteral("Ошибка предпросмотра"));
    // Once a hint has taken the notice's place, a switch does not bring it back.
    QStatusTipEvent hint(QStringLiteral("Cuts the selection"));
    QCoreApplication::sendEvent(fm_.get(), &hint);
    LanguageItems().at(0)->trigger();
    EXPECT_EQ(fm_->AutoHintLabel()->text(), QStringLiteral("Cuts the selection"));
    EXPECT_EQ(fm_->PreviewStateLabel()->text(), QStringLiteral("Preview failed"));
}

// Every theme keeps a style sheet, under which Qt passes a window's font on
// to no child; the window's bars and the widgets on them still have it.
TEST_F(Settings, TheWindowsFontReachesItsPartsUnderATheme) {
    ThemeItem(QStringLiteral("Roma"))->trigger();
    const QList<const QWidget*> parts = {Bar("tbar_Files"), fm_->AutoHintLabel(),
                                         Find<QWidget>("btn_Color"), Panel("pnl_Preview")};
    for (const QWidget* part : parts) {
        EXPECT_EQ(part->font().family(), fm_->font().family()) << part->objectName().toStdString();
        EXPECT_EQ(part->font().pixelSize(), fm_->font().pixelSize());
    }
    EXPECT_NE(Memo()->font().family(), fm_->font().family());  // the editor keeps its own
}

TEST_F(Settings, LanguagesMenuShowsEachLanguageOnceAndItsNewestFile) {
    folder_.Write(QStringLiteral("languages/Deutsch2.lng"),
                  "\xEF\xBB\xBFLANGID=1031\r\n[FmMain]\r\n2=&Ablage\r\n");
    folder_.Write(QStringLiteral("languages/English.lng"),
                  "LANGID=1033\r\n[FmMain]\r\n2=&Fiile\r\n");
    Restart();
    QStringList captions;
    for (QAction* item : LanguageItems()) {
        captions.append(item->text());
    }
    EXPECT_EQ(captions,
              (QStringList{LanguageDisplayName(1033), QStringLiteral("Deutsch (Deutschland)"),
                           QStringLiteral("Русский (Россия)")}));
    EXPECT_TRUE(LanguageItems().at(0)->isChecked());

    LanguageItems().at(1)->trigger();
    EXPECT_EQ(MenuTitle("mnu_File"), QStringLiteral("&Ablage"));
    // Partly translated: the rest stays English.
    EXPECT_EQ(MenuTitle("mnu_Edit"), QStringLiteral("&Edit"));
    EXPECT_EQ(dm_->LanguageName(), QStringLiteral("Deutsch2"));
    EXPECT_TRUE(LanguageItems().at(1)->isChecked());
}

TEST_F(Settings, ALanguageReachesWindowsMadeLaterAndABrokenFileIsReported) {
    Panel("pnl_Table")->show();
    LanguageItems().at(2)->trigger();  // Russian
    // A frame that exists follows the switch; one made later starts in it.
    EXPECT_EQ(Find<QLabel>("lbl_Tbl_Rows")->text(), QStringLiteral("Строки"));
    Panel("pnl_Smiles")->show();
    EXPECT_EQ(Find<QLabel>("lbl_Collection")->text(), QStringLiteral("Коллекция"));
    {
        TDlgLinks dialog(dm_->PropStorMan(), fm_.get(),
                         dm_->Translator().Lookup(TDlgLinks::Texts()));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Вставка ссылок ..."));
    }
    EXPECT_EQ(dm_->Constant(QStringLiteral("msg_desc_link")),
              QStringLiteral("Введите описание ссылки"));

    folder_.Write(QStringLiteral("languages/Zulu.lng"),
                  "LANGID=1077\r\n[$CONSTANTS]\r\n9lives=x\r\n");
    Restart();
    ASSERT_EQ(LanguageItems().size(), 4);
    LanguageItems().at(3)->trigger();
    EXPECT_EQ(recorder_.Errors(),
              QStringList{QStringLiteral("Loading translations failed.\n"
                                         "Line 2: \"9lives\" is not a valid constant name")});
    // The language in use stays, and so does the index that will be stored.
    EXPECT_EQ(MenuTitle("mnu_File"), QStringLiteral("&Файл"));
    EXPECT_EQ(fm_->LanguageTag(), 2);
}

TEST_F(Settings, AMaximizedWindowComesBackMaximizedOverItsNormalPlace) {
    fm_->move(30, 40);
    fm_->resize(600, 450);
    fm_->showMaximized();
    QCoreApplication::processEvents();
    Restart();
    EXPECT_TRUE(fm_->isMaximized());
    fm_->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(fm_->pos(), QPoint(30, 40));
    EXPECT_EQ(fm_->size(), QSize(600, 450));
}

// Closing the window hides the floating panels with it; they still come back.
TEST_F(Settings, AFloatingPanelComesBackFloatingAfterTheWindowWasClosed) {
    QDockWidget* table = Panel("pnl_Table");
    table->show();
    table->setFloating(true);
    QCoreApplication::processEvents();      // it opens beside the window
    table->setGeometry(120, 90, 420, 280);  // where the user then moves it
    QCoreApplication::processEvents();
    fm_->close();
    Restart();
    EXPECT_TRUE(Panel("pnl_Table")->isVisible());
    EXPECT_TRUE(Panel("pnl_Table")->isFloating());
    EXPECT_EQ(Panel("pnl_Table")->geometry(), QRect(120, 90, 420, 280));
}

// Load Defaults completes and leaves the store on the settings file even
// when the defaults' language cannot be applied.
TEST_F(Settings, LoadDefaultsCompletesWhenTheDefaultsLanguageFails) {
    folder_.Write(QStringLiteral("languages/Broken.lng"),
                  "LANGID=1036\r\n[$CONSTANTS]\r\na=1\r\nA=2\r\n");
    Stop();
    TIniFile defaults = Stored(kDefaults);
    defaults.SetValue(QStringLiteral("FmMain"),
                      QStringLiteral("Dock_Menu.tbar_Menu.mnu_View.mnu_View_Languages.<P>.Tag"),
                      QStringLiteral("1"));  // Broken.lng, the first file by name
    defaults.SetValue(
        QStringLiteral("FmMain"),
        QStringLiteral("Dock_Menu.tbar_Menu.mnu_View.mnu_View_Languages.<P>.LangFile"),
        QStringLiteral("Broken.lng"));
    defaults.SetValue(QStringLiteral("ExtraOptions"), QStringLiteral("Theme"),
                      QStringLiteral("Roma"));
    defaults.Write(folder_.File(kDefaults));
    Start();

    Item("mnu_Opt_Defaults")->trigger();
    ASSERT_EQ(recorder_.Errors().size(), 1);
    EXPECT_TRUE(
        recorder_.Errors().at(0).startsWith(QStringLiteral("Loading translations failed.\n"
                                                           "Line 3: ")));
    EXPECT_EQ(dm_->PropStorMan().FileName(), folder_.File(kSettings));
    EXPECT_EQ(dm_->Switcher().Theme(), QStringLiteral("Roma"));
    EXPECT_EQ(dm_->Translator().CurrentLangId(), 1033);
}

// Spelling follows the interface language until the user picks a dictionary
// or turns it off, and the pick lasts into the next run.
TEST_F(Settings, SpellingFollowsTheLanguageAndThePickLasts) {
    TSpelling* spelling = fm_->Spelling();
    const QStringList installed = spelling->Checker().Installed();
    if (!installed.contains(QStringLiteral("en_US")) ||
        !installed.contains(QStringLiteral("de_DE"))) {
        GTEST_SKIP() << "the set-up installs the English and German dictionaries";
    }
    EXPECT_EQ(spelling->Checker().Language(), QStringLiteral("en_US"));
    EXPECT_TRUE(Find<QMenu>("mnu_Options")->actions().contains(spelling->Menu()->menuAction()));
    LanguageItems().at(1)->trigger();  // Deutsch
    EXPECT_EQ(spelling->Checker().Language(), QStringLiteral("de_DE"));
    EXPECT_EQ(spelling->Menu()->title(), QStringLiteral("&Rechtschreibung"));

    Find<QAction>("mnu_Spell_Off")->trigger();
    EXPECT_FALSE(spelling->Checker().Active());
    Restart();
    EXPECT_EQ(fm_->Spelling()->Choice(), TSpelling::kOff);
    EXPECT_FALSE(fm_->Spelling()->Checker().Active());

    for (QAction* item : fm_->Spelling()->Menu()->actions()) {
        if (item->data().toString() == QStringLiteral("en_US")) {
            item->trigger();
            break;
        }
    }
    Restart();
    EXPECT_EQ(fm_->Spelling()->Checker().Language(),
              QStringLiteral("en_US"));  // not the German of the interface
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}
