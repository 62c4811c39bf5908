/*
 * Runs the e-mail dialog as a user would and checks the text it returns and the settings it
 * stores. ExecuteDlgEMail does not return until the dialog is closed, so each test first hands
 * DriveNextModal the actions to carry out inside the dialog and only then opens it. The result is
 * empty when the dialog was not confirmed. The store lies in a folder of the fixture, and a test
 * that needs other starting states writes them there before the dialog opens.
 */
#include <gtest/gtest.h>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/PropStorMan.h"
#include "protect/Dlg_eMail.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// The space before "[/img]" is the one typed after the address: nothing is trimmed.
const QString kImageOfTypedAddress =
    QStringLiteral("[img]mailpng.cgi?word=user@example.org [/img]");

class DlgEMailTest : public ::testing::Test {
protected:
    DlgEMailTest() { store.SetFileName(folder.File(QStringLiteral("quillora.ini"))); }

    // Declared before the store so that it is destroyed after it, as the store's file lies in this
    // folder.
    TempProgramFolder folder;
    TPropStorMan store;
};

}  // namespace

TEST_F(DlgEMailTest, OkAndEnterBothGiveTheImageFormOfTheAddressAsTyped) {
    enum class Confirm { OkButton, EnterInTheField, EnterOnCancelButton };
    struct Case {
        const char* name;
        Confirm confirm;
    };
    const Case cases[] = {
        {"Ok button", Confirm::OkButton},
        {"Enter in the address field", Confirm::EnterInTheField},
        {"Enter while the Cancel button has the focus", Confirm::EnterOnCancelButton},
    };
    // The cases share one store, yet each dialog must open with an empty field: the check boxes
    // are remembered, the address is not.
    for (const Case& c : cases) {
        DriveNextModal([&c](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Insert eMail ..."));
            EXPECT_EQ(dialog->size(), QSize(328, 102));  // in the dialog font, the documented size
            auto* field = Child<QLineEdit>(dialog, "edt_EMail");
            EXPECT_EQ(dialog->focusWidget(), field);
            EXPECT_TRUE(field->text().isEmpty());
            EXPECT_TRUE(Child<QCheckBox>(dialog, "chk_Protect")->isChecked());
            EXPECT_TRUE(Child<QCheckBox>(dialog, "chk_Aggresive")->isChecked());

            QTest::keyClicks(field, QStringLiteral("user@example.org "));
            switch (c.confirm) {
                case Confirm::OkButton:
                    QTest::mouseClick(Child<QPushButton>(dialog, "btn_Ok"), Qt::LeftButton);
                    break;
                case Confirm::EnterInTheField:
                    QTest::keyClick(field, Qt::Key_Return);
                    break;
                // In a QDialog a focused button normally takes Enter for itself, which would
                // cancel here. The dialog has to confirm all the same. Key_Enter is the key on the
                // number pad, Key_Return above the main one.
                case Confirm::EnterOnCancelButton: {
                    auto* cancel = Child<QPushButton>(dialog, "btn_Cancel");
                    cancel->setFocus();
                    QTest::keyClick(cancel, Qt::Key_Enter, Qt::KeypadModifier);
                    break;
                }
            }
        });
        EXPECT_EQ(ExecuteDlgEMail(store, nullptr), std::optional<QString>(kImageOfTypedAddress))
            << c.name;
    }
}

// QLineEdit cuts a text at 32,767 characters unless told otherwise.
TEST_F(DlgEMailTest, AnAddressPastedWholeIsTakenWhole) {
    // 40,012 characters, well over the default limit of the field. The "@" stands at the end, so a
    // cut text would lose it and fail the comparison.
    const QString address = QString(40000, u'x') + QStringLiteral("@example.org");
    QApplication::clipboard()->setText(address);
    DriveNextModal([](QWidget* dialog) {
        auto* field = Child<QLineEdit>(dialog, "edt_EMail");
        QTest::keySequence(field, QKeySequence::Paste);
        QTest::mouseClick(Child<QPushButton>(dialog, "btn_Ok"), Qt::LeftButton);
    });
    EXPECT_EQ(ExecuteDlgEMail(store, nullptr),
              std::optional<QString>(QStringLiteral("[img]mailpng.cgi?word=") + address +
                                     QStringLiteral("[/img]")));
}

TEST_F(DlgEMailTest, WithoutAggressiveProtectionOnlyTheFirstAtSignIsSpaced) {
    DriveNextModal([](QWidget* dialog) {
        auto* aggressive = Child<QCheckBox>(dialog, "chk_Aggresive");
        EXPECT_EQ(aggressive->toolTip(), QStringLiteral("Inserts image instead"));
        // The box starts checked, so one click turns the image form off while the general
        // protection stays on.
        ClickCheckBox(aggressive);
        QTest::keyClicks(Child<QLineEdit>(dialog, "edt_EMail"), QStringLiteral("a@b@example.org"));
        QTest::mouseClick(Child<QPushButton>(dialog, "btn_Ok"), Qt::LeftButton);
    });
    EXPECT_EQ(ExecuteDlgEMail(store, nullptr),
              std::optional<QString>(QStringLiteral("a @ b@example.org")));
}

TEST_F(DlgEMailTest, StoredUncheckedProtectGreysAggressiveAtOnceAndOkGivesTheAddressUnchanged) {
    // Only this value is stored, as text, and it must be there before the dialog is built.
    store.WriteSection(
        TDlgEMail::kSection,
        TNameValueList({{QStringLiteral("chk_Protect.Checked"), QStringLiteral("false")}}));
    DriveNextModal([](QWidget* dialog) {
        auto* protect = Child<QCheckBox>(dialog, "chk_Protect");
        auto* aggressive = Child<QCheckBox>(dialog, "chk_Aggresive");
        EXPECT_FALSE(protect->isChecked());
        // Checked before any click: the stored state has to grey the second box while the dialog
        // is opening, not just when the first one is toggled.
        EXPECT_FALSE(aggressive->isEnabled());
        ClickCheckBox(protect);
        EXPECT_TRUE(aggressive->isEnabled());
        // The second click brings back the unchecked state, on which the unchanged address below
        // depends, leading space included.
        ClickCheckBox(protect);
        EXPECT_FALSE(aggressive->isEnabled());

        QTest::keyClicks(Child<QLineEdit>(dialog, "edt_EMail"),
                         QStringLiteral(" user@example.org"));
        QTest::mouseClick(Child<QPushButton>(dialog, "btn_Ok"), Qt::LeftButton);
    });
    EXPECT_EQ(ExecuteDlgEMail(store, nullptr),
              std::optional<QString>(QStringLiteral(" user@example.org")));
}

TEST_F(DlgEMailTest, StatesSurviveARestartWhicheverWayItClosesAndOnlyOkGivesText) {
    // The state the next dialog should open with. Each pass clicks the box once, so it flips every
    // time, whichever way the dialog closes.
    bool aggressiveStored = true;
    for (const DialogCloseCase& c : kDialogCloses) {
        // Each use reads the file anew, as after a restart of the program.
        TPropStorMan restarted;
        restarted.SetFileName(store.FileName());
        DriveNextModal([&](QWidget* dialog) {
            auto* aggressive = Child<QCheckBox>(dialog, "chk_Aggresive");
            EXPECT_EQ(aggressive->isChecked(), aggressiveStored) << c.name;
            ClickCheckBox(aggressive);
            auto* field = Child<QLineEdit>(dialog, "edt_EMail");
            QTest::keyClicks(field, QStringLiteral("user@example.org"));
            CloseDialog(dialog, field, c.how);
        });
        const std::optional<QString> result = ExecuteDlgEMail(restarted, nullptr);
        // Flipped only after the dialog has closed, because the actions above read it by reference
        // as the old state. From here on it means the state just saved.
        aggressiveStored = !aggressiveStored;
        if (c.how == DialogClose::OkButton) {
            EXPECT_EQ(result,
                      std::optional<QString>(
                          aggressiveStored
                              ? QStringLiteral("[img]mailpng.cgi?word=user@example.org[/img]")
                              : QStringLiteral("user @ example.org")));
        } else {
            EXPECT_EQ(result, std::nullopt) << c.name;
        }
        // The default is the opposite of what is expected, so a value that was never written fails
        // too. Reading through store, and not through the object given to the dialog, shows that
        // it reached the file.
        EXPECT_EQ(store.ReadBool(TDlgEMail::kSection, QStringLiteral("chk_Aggresive.Checked"),
                                 !aggressiveStored),
                  aggressiveStored)
            << c.name;
        EXPECT_TRUE(
            store.ReadBool(TDlgEMail::kSection, QStringLiteral("chk_Protect.Checked"), false))
            << c.name;
    }
}
