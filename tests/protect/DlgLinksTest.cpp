/*
 * Drives the modal link dialog as a user would, and checks both the text it returns and the
 * check-box states it leaves in the settings. Each test hands a callback to DriveNextModal and
 * only then calls ExecuteDlgLinks; the callback types, clicks and closes the dialog while that
 * call is waiting, so the order of the two matters. The fixture gives each test a settings file of
 * its own, so nothing stored leaks from test to test, but states do carry over between dialogs
 * opened within one test.
 */
#include <gtest/gtest.h>
#include <optional>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/PropStorMan.h"
#include "protect/Dlg_Links.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// Types text into the widget the way a user does, pressing Enter for "\n".
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c == u'\n') {
            // Sent as a key press, so a default button could take it and close the dialog; the
            // first test relies on this to show that the memo keeps the key.
            QTest::keyClick(widget, Qt::Key_Return);
        } else {
            QTest::keyClicks(widget, QString(c));
        }
    }
}

// A click toggles, so the box is clicked only when its state differs from the wanted one. Callers
// need not know how the dialog opened.
void SetChecked(QCheckBox* box, bool checked) {
    if (box->isChecked() != checked) {
        ClickCheckBox(box);
    }
}

class DlgLinksTest : public ::testing::Test {
protected:
    DlgLinksTest() { store.SetFileName(folder.File(QStringLiteral("quillora.ini"))); }

    // Declared before store, so it is built first and destroyed last: the store's file lies in
    // this folder for the store's whole life.
    TempProgramFolder folder;
    TPropStorMan store;
};

}  // namespace

TEST_F(DlgLinksTest, OpensEmptyWithTheFocusInTheMemoWhereEnterStartsANewLine) {
    DriveNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Insert Link(s) ..."));
        EXPECT_EQ(dialog->windowType(), Qt::Tool);
        EXPECT_EQ(dialog->size(), QSize(328, 179));  // in the dialog font, the documented size
        auto* memo = Child<QPlainTextEdit>(dialog, "memo_Links");
        EXPECT_EQ(dialog->focusWidget(), memo);
        EXPECT_TRUE(memo->toPlainText().isEmpty());
        EXPECT_TRUE(Child<QCheckBox>(dialog, "chk_Protect")->isChecked());
        auto* friendly = Child<QCheckBox>(dialog, "chk_Friendly");
        EXPECT_FALSE(friendly->isChecked());
        EXPECT_EQ(friendly->toolTip(), QStringLiteral("Using _http instead of hxxp, etc"));

        Type(memo, QStringLiteral("http://host/a\nftp://host/b"));
        // Still visible means that Return pressed no button; the two blocks below show that it
        // broke the line instead.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(memo->blockCount(), 2);
        QTest::mouseClick(Child<QPushButton>(dialog, "btn_Ok"), Qt::LeftButton);
    });
    // Nothing was stored, so Protect is on and Friendly off: http turns into hxxp and ftp into
    // fxp. The lines come back joined by CR LF, although only Return was typed.
    EXPECT_EQ(ExecuteDlgLinks(store, nullptr),
              std::optional<QString>(QStringLiteral("hxxp://host/a\r\nfxp://host/b")));
}

TEST_F(DlgLinksTest, OkHandsBackTheTypedLinesInTheChosenForm) {
    struct Case {
        const char* name;
        const char* typed;
        bool friendly;
        const char* expected;
    };
    const Case cases[] = {
        {"friendly form, links trimmed", "  http://host/a  \n\tftp://host/b", true,
         "_http://host/a\r\n_ftp://host/b"},
        {"leading empty line dropped, later one kept, final break opens no line",
         "\nhttp://host/a\n\n", false, "hxxp://host/a\r\n"},
        {"https and upper case left alone", "https://host/\nHTTP://host/\nhttp://host/", false,
         "https://host/\r\nHTTP://host/\r\nhxxp://host/"},
    };
    for (const Case& c : cases) {
        DriveNextModal([&c](QWidget* dialog) {
            // All cases share one store, so the box may open as the case before left it: the first
            // case ticks it, and the second has to untick it again.
            SetChecked(Child<QCheckBox>(dialog, "chk_Friendly"), c.friendly);
            Type(Child<QPlainTextEdit>(dialog, "memo_Links"), QString::fromUtf8(c.typed));
            QTest::mouseClick(Child<QPushButton>(dialog, "btn_Ok"), Qt::LeftButton);
        });
        EXPECT_EQ(ExecuteDlgLinks(store, nullptr),
                  std::optional<QString>(QString::fromUtf8(c.expected)))
            << c.name;
    }
}

TEST_F(DlgLinksTest, StoredUncheckedProtectGreysFriendlyAtOnceAndOkGivesTheLinksUndisguised) {
    // Written before the dialog opens, as it takes its states from the store. Friendly is stored
    // as ticked to show that greying it does not clear it.
    store.WriteSection(
        TDlgLinks::kSection,
        TNameValueList({{QStringLiteral("chk_Protect.Checked"), QStringLiteral("false")},
                        {QStringLiteral("chk_Friendly.Checked"), QStringLiteral("true")}}));
    DriveNextModal([](QWidget* dialog) {
        auto* protect = Child<QCheckBox>(dialog, "chk_Protect");
        auto* friendly = Child<QCheckBox>(dialog, "chk_Friendly");
        EXPECT_FALSE(protect->isChecked());
        EXPECT_TRUE(friendly->isChecked());
        EXPECT_FALSE(friendly->isEnabled());

        // Two clicks bring Protect back to unchecked, so the text is still returned with
        // protection off.
        ClickCheckBox(protect);
        EXPECT_TRUE(friendly->isEnabled());
        ClickCheckBox(protect);
        EXPECT_FALSE(friendly->isEnabled());

        Type(Child<QPlainTextEdit>(dialog, "memo_Links"),
             QStringLiteral("\n  http://host/a \nftp://host/b\n"));
        QTest::mouseClick(Child<QPushButton>(dialog, "btn_Ok"), Qt::LeftButton);
    });
    // Friendly is ticked but without effect. The line rules hold all the same: the leading empty
    // line, the blanks around the link and the final break are gone.
    EXPECT_EQ(ExecuteDlgLinks(store, nullptr),
              std::optional<QString>(QStringLiteral("http://host/a\r\nftp://host/b")));
}

TEST_F(DlgLinksTest, StatesSurviveARestartWhicheverWayItClosesAndOnlyOkGivesText) {
    // What the settings file should hold for Friendly. It starts as the default and flips once per
    // pass, since each pass clicks the box once.
    bool friendlyStored = false;
    for (const DialogCloseCase& c : kDialogCloses) {
        // Each use reads the file anew, as after a restart of the program.
        TPropStorMan restarted;
        restarted.SetFileName(store.FileName());
        DriveNextModal([&](QWidget* dialog) {
            auto* friendly = Child<QCheckBox>(dialog, "chk_Friendly");
            EXPECT_EQ(friendly->isChecked(), friendlyStored) << c.name;
            ClickCheckBox(friendly);
            auto* memo = Child<QPlainTextEdit>(dialog, "memo_Links");
            Type(memo, QStringLiteral("http://host/a"));
            CloseDialog(dialog, memo, c.how);
        });
        const std::optional<QString> result = ExecuteDlgLinks(restarted, nullptr);
        // Flipped only after the dialog has closed, because the callback compares the opening
        // state with the old value. From this line on it is the state just clicked, so true goes
        // with the "_http" form.
        friendlyStored = !friendlyStored;
        if (c.how == DialogClose::OkButton) {
            EXPECT_EQ(result,
                      std::optional<QString>(friendlyStored ? QStringLiteral("_http://host/a")
                                                            : QStringLiteral("hxxp://host/a")));
        } else {
            EXPECT_EQ(result, std::nullopt) << c.name;
        }
        // The default passed is the opposite of the expected value, so an entry that was not
        // written fails the check instead of passing by its default.
        EXPECT_EQ(store.ReadBool(TDlgLinks::kSection, QStringLiteral("chk_Friendly.Checked"),
                                 !friendlyStored),
                  friendlyStored)
            << c.name;
        EXPECT_TRUE(
            store.ReadBool(TDlgLinks::kSection, QStringLiteral("chk_Protect.Checked"), false))
            << c.name;
    }
}
