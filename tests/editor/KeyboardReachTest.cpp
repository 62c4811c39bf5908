#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>

#include "app/Translator.h"
#include "editor/MenuBar.h"
#include "markup/Frm_Html.h"
#include "smiles/Frm_Smiles.h"
#include "tables/CellGrid.h"
#include "tables/Fm_TblSelect.h"
#include "tables/Frm_Tables.h"
#include "tests/editor/MainWindowFixture.h"

namespace {

// The main window worked from the keyboard: where the focus goes after a panel
// inserts its text, going round the parts with F6, and the panels' own keys.
class KeyboardReach : public MainWindowFixture {
protected:
    TFrmSmiles* Smiles() const { return qobject_cast<TFrmSmiles*>(fm_->SmilesFrame()); }
    TFrmTables* Builder() const { return qobject_cast<TFrmTables*>(fm_->TablesFrame()); }
    THtmlViewer* SmilesPage() const { return Smiles()->FrmHtml->html_Viewer; }

    static QWidget* Focus() { return QApplication::focusWidget(); }
    static bool Within(const QWidget* part) {
        return Focus() != nullptr && (Focus() == part || part->isAncestorOf(Focus()));
    }
    // A key as the user presses it: to whatever has the keyboard.
    static void Press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Focus(), Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }
    static void Type(const QString& text) {
        QTest::keyClicks(Focus(), text);
        QCoreApplication::processEvents();
    }

    void ChooseCollection(const QString& name) const {
        QComboBox* list = Smiles()->cmb_Collection;
        list->setCurrentIndex(list->findText(name));
    }
    QPushButton* InsertButton() const {
        return Builder()->findChild<QPushButton*>(QStringLiteral("btn_InsertTable"));
    }
    // The message "say  there" with the caret between the two spaces.
    void CaretInTheMiddle() const {
        Memo()->SetText(QStringLiteral("say  there"));
        Memo()->SetSelStart(4);
        Memo()->SetSelLength(0);
    }
};

}  // namespace

// The keys typed after an insertion go on in the message, after what was inserted.
TEST_F(KeyboardReach, AfterAPanelInsertsTheTypingGoesOnInTheEditor) {
    CaretInTheMiddle();
    Item("vis_Smiles")->trigger();
    ChooseCollection(QStringLiteral("Korvane"));
    SmilesPage()->setFocus();
    ASSERT_TRUE(ClickImage(SmilesPage(), QStringLiteral("smiles\\Korvane\\wink.gif")));
    EXPECT_EQ(Focus(), Memo());
    Type(QStringLiteral("ok"));
    EXPECT_EQ(Memo()->Text(), QStringLiteral("say :wink:ok there"));

    CaretInTheMiddle();
    Item("mnu_Table")->trigger();
    Builder()->RowsEdit()->setValue(1);
    Builder()->ColumnsEdit()->setValue(1);
    QTest::mouseClick(InsertButton(), Qt::LeftButton);
    EXPECT_EQ(Focus(), Memo());
    Type(QStringLiteral("ok"));
    EXPECT_EQ(Memo()->Text(), QStringLiteral("say [table][/table]ok there"));
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

TEST_F(KeyboardReach, F6AndCtrlTabGoRoundTheEditorThePreviewAndTheOpenPanels) {
    Item("vis_Smiles")->trigger();
    Item("mnu_List")->trigger();
    ASSERT_NE(Builder(), nullptr);
    Memo()->setFocus();
    const QList<QWidget*> round = {fm_->FrmPreview()->html_Viewer, Smiles(), Builder(), Memo()};

    struct Keys {
        int forward;
        int back;
        Qt::KeyboardModifiers forwardModifiers;
        Qt::KeyboardModifiers backModifiers;
    };
    for (const Keys& keys : {Keys{Qt::Key_F6, Qt::Key_F6, {}, Qt::ShiftModifier},
                             Keys{Qt::Key_Tab, Qt::Key_Backtab, Qt::ControlModifier,
                                  Qt::ControlModifier | Qt::ShiftModifier}}) {
        SCOPED_TRACE(QKeySequence(keys.forward | keys.forwardModifiers).toString().toStdString());
        for (QWidget* part : round) {
            Press(keys.forward, keys.forwardModifiers);
            EXPECT_TRUE(Within(part)) << part->objectName().toStdString();
        }
        for (qsizetype i = round.size() - 2; i >= -1; --i) {
            Press(keys.back, keys.backModifiers);
            QWidget* part = i >= 0 ? round[i] : round.last();
            EXPECT_TRUE(Within(part)) << part->objectName().toStdString();
        }
    }

    // A hidden preview is passed by; Tab in the editor stays a tab.
    Item("vis_Preview")->trigger();
    Memo()->setFocus();
    Press(Qt::Key_F6);
    EXPECT_TRUE(Within(Smiles()));
    Press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), Memo());
    Memo()->SetText(QStringLiteral("ab"));
    Memo()->SetSelStart(1);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Memo()->Text(), QStringLiteral("a\tb"));
    EXPECT_EQ(Focus(), Memo());
}

TEST_F(KeyboardReach, TheSmilesPageIsWalkedWithTheArrowsAndEnterInserts) {
    CaretInTheMiddle();
    Memo()->setFocus();
    // Opened from the keyboard, the panel takes the keys at once.
    QTest::keyClick(Memo(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EVENTUALLY(Smiles() != nullptr);  // the button's click follows the key
    ASSERT_NE(Smiles(), nullptr);
    EXPECT_TRUE(Within(Smiles()));
    ChooseCollection(QStringLiteral("Korvane"));
    SmilesPage()->setFocus(Qt::TabFocusReason);

    // The page lists smile, biggrin, wink, sad: Enter takes the first; back
    // on the page, Down, Down, Up mark the second.
    Press(Qt::Key_Return);
    EXPECT_EQ(Focus(), Memo());
    Press(Qt::Key_F6);
    Press(Qt::Key_F6);
    ASSERT_TRUE(Within(Smiles()));
    for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        Press(key);
    }
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Memo()->Text(), QStringLiteral("say :smile::biggrin: there"));
    EXPECT_EQ(Focus(), Memo());
    EXPECT_TRUE(recorder_.Errors().isEmpty()) << recorder_.Errors().join(u'\n').toStdString();
}

// A list typed as a list: Enter after each item, Enter on the button inserts.
TEST_F(KeyboardReach, TheBuilderTakesEnterAsTheNextRow) {
    CaretInTheMiddle();
    Item("mnu_List")->trigger();
    ASSERT_NE(Builder(), nullptr);
    EXPECT_TRUE(Within(Builder()->findChild<TCellGrid*>(QStringLiteral("grid_Table"))));
    for (const QString& item :
         {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}) {
        Type(item);
        Press(Qt::Key_Return);
    }
    EXPECT_EQ(Focus(), InsertButton());
    Press(Qt::Key_Return);
    EXPECT_EQ(Memo()->Text(),
              QStringLiteral("say [list][*]one\r\n[*]two\r\n[*]three\r\n[/list] there"));
    EXPECT_EQ(Focus(), Memo());
}

// The picker from the keyboard, by the Insert menu's item or Alt+Down on the
// Table button: sized with the arrows, accepted with Enter, and the cells are next.
TEST_F(KeyboardReach, TheTableSizePickerOpensAndWorksFromTheKeyboard) {
    const std::function<void()> openers[] = {
        [this] { Item("mnu_Ins_TableSize")->trigger(); },
        [this] {
            fm_->TableButton()->setFocus();
            QTest::keyClick(fm_->TableButton(), Qt::Key_Down, Qt::AltModifier);
        },
    };
    for (const auto& open : openers) {
        if (Builder() != nullptr) {
            Find<QDockWidget>("pnl_Table")->close();
        }
        Memo()->setFocus();
        open();
        auto* picker = qobject_cast<TFmTblSelect*>(QApplication::activePopupWidget());
        ASSERT_NE(picker, nullptr);
        // Each key is shown before the next, as when a user presses them.
        for (int key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) {
            QTest::keyClick(picker, Qt::Key(key));
            picker->repaint();
        }
        QTest::keyClick(picker, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_NE(Builder(), nullptr);
        EXPECT_EQ(Builder()->RowsEdit()->value(), 2);
        EXPECT_EQ(Builder()->ColumnsEdit()->value(), 3);
        EXPECT_TRUE(Within(Builder()->findChild<TCellGrid*>(QStringLiteral("grid_Table"))));
    }
}

// Every item of a menu that has an access key has one of its own, in each
// shipped language; the Format and Insert items and the colour button have one each.
TEST_F(KeyboardReach, AccessKeysAreUniqueInEveryMenuInEveryLanguage) {
    const auto accessKey = [](const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        return key.isEmpty() ? QString() : key.toString();
    };
    const auto menuItems = [](const QWidget* menu) {
        QList<QAction*> items;
        for (QAction* item : menu->actions()) {
            if (!item->isSeparator() && item->isVisible()) {
                items.append(item);
            }
        }
        return items;
    };
    for (int langId : {TTranslator::kBuiltInLangId, 1031, 1049}) {
        dm_->Translator().SwitchTo(langId);
        ASSERT_EQ(dm_->Translator().CurrentLangId(), langId);
        SCOPED_TRACE(langId);
        QList<QWidget*> menus = {fm_->findChild<QMenuBar*>(QStringLiteral("tbar_Menu"))};
        for (QMenu* menu : fm_->findChildren<QMenu*>()) {
            menus.append(menu);
        }
        for (const QWidget* menu : menus) {
            QSet<QString> keys;
            for (QAction* item : menuItems(menu)) {
                // The bar's buttons carry their access key in the icon text.
                const QString text = item->text().contains(u'&') ? item->text() : item->iconText();
                const QString key = accessKey(text);
                if (key.isEmpty()) {
                    continue;
                }
                EXPECT_FALSE(keys.contains(key))
                    << menu->objectName().toStdString() << ": " << text.toStdString();
                keys.insert(key);
            }
        }
        for (const char* name : {"mnu_Format", "mnu_Insert"}) {
            for (QAction* item : menuItems(Find<QMenu>(name))) {
                EXPECT_FALSE(accessKey(item->text()).isEmpty()) << item->text().toStdString();
            }
        }
        EXPECT_FALSE(accessKey(Item("mnu_Color")->text()).isEmpty());
    }
}
