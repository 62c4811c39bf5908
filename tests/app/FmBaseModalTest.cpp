/*
 * Checks the base form in two ways: shown without blocking for its looks and its freeing on close,
 * and run through exec() for its keys. The second test types into a memo inside the form, so that
 * a key has to serve both the control and the form.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "app/Fm_Base_Modal.h"
#include "tests/support/DialogDriver.h"

namespace {

// A window on the base form with a control that takes Enter for itself.
class FormWithMemo : public TFmBase_Modal {
public:
    // The panel owns the memo, so the pointer is dead once the form is freed.
    FormWithMemo() : memo(new QPlainTextEdit(ClientPanel())) { memo->setFocus(); }
    QPlainTextEdit* memo;
};

}  // namespace

TEST(FmBase_Modal, IsAFixedToolWindowTitledAfterTheApplicationThatFreesItselfOnClose) {
    QPointer<TFmBase_Modal> form = new TFmBase_Modal;
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Korvane Quillora"));
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_FALSE(form->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form->size(), QSize(302, 152));
    // Equal limits are what keep the user from resizing the form.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    // 230 / 255 is about 0.902; the tolerance allows for rounding of the stored opacity.
    EXPECT_NEAR(form->windowOpacity(), 230 / 255.0, 0.01);
    EXPECT_EQ(Child<QFrame>(form, "pnl_Logo")->height(), 60);
    EXPECT_FALSE(form->LogoImage()->pixmap().isNull());

    form->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 2000));
}

TEST(FmBase_Modal, EnterAndEscapeCloseItWhateverHasTheFocusAndTheControlStillGetsTheKey) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;
        int memoLines;  // Enter reached the memo when it started a new line
    };
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, QDialog::Accepted, 2},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, QDialog::Accepted, 2},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected, 1},
    };
    for (const Case& c : cases) {
        QPointer<FormWithMemo> form = new FormWithMemo;
        QSignalSpy finished(form.data(), &QDialog::finished);
        int memoLines = 0;
        DriveNextModal([&](QWidget*) {
            QTest::keyClick(form->memo, c.key, c.modifiers);
            // Counted inside the callback because the memo is gone when exec() returns. Enter
            // splits the empty text into 2 blocks; Escape leaves 1.
            memoLines = form->memo->blockCount();
        });
        EXPECT_EQ(form->exec(), c.result) << c.name;
        EXPECT_EQ(memoLines, c.memoLines) << c.name;
        // Memo and form both see the key, so the form must not act on it twice.
        EXPECT_EQ(finished.count(), 1) << c.name << ": closed more than once";
        EXPECT_TRUE(form.isNull()) << c.name << ": not freed";
    }
}
