#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

// Helpers for tests that drive windows and dialogs through their widgets.

// Runs drive on the window that is shown modally next, from inside its modal
// loop, so that a test goes through the same exec() as the program. A window
// that drive leaves open is closed and the test fails, so a test never hangs
// on a modal loop.
inline void DriveNextModal(std::function<void(QWidget* modal)> drive, int attemptsLeft = 200) {
    const int delayMs = attemptsLeft == 200 ? 0 : 10;
    QTimer::singleShot(delayMs, [drive = std::move(drive), attemptsLeft] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            if (attemptsLeft > 0) {
                DriveNextModal(drive, attemptsLeft - 1);
            } else {
                ADD_FAILURE() << "no window was shown modally";
            }
            return;
        }
        drive(modal);
        if (modal != nullptr && modal->isVisible()) {
            ADD_FAILURE() << "the modal window was left open";
            modal->close();
        }
    });
}

// The named child of window; the test fails when there is none.
template <typename T>
T* Child(const QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << "no child " << name;
    return child;
}

// Clicks a check box on its indicator, as a user does.
inline void ClickCheckBox(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

// The ways a user closes a dialog, with a name for failure messages.
enum class DialogClose { OkButton, CancelButton, EscapeKey, CloseButton };
struct DialogCloseCase {
    const char* name;
    DialogClose how;
};
inline constexpr DialogCloseCase kDialogCloses[] = {
    {"Cancel button", DialogClose::CancelButton},
    {"Escape key", DialogClose::EscapeKey},
    {"window's close button", DialogClose::CloseButton},
    {"Ok button", DialogClose::OkButton},
};

// Closes dialog the given way; Escape is pressed in focused, where the user is.
inline void CloseDialog(QWidget* dialog, QWidget* focused, DialogClose how) {
    switch (how) {
        case DialogClose::OkButton:
            QTest::mouseClick(Child<QWidget>(dialog, "btn_Ok"), Qt::LeftButton);
            break;
        case DialogClose::CancelButton:
            QTest::mouseClick(Child<QWidget>(dialog, "btn_Cancel"), Qt::LeftButton);
            break;
        case DialogClose::EscapeKey:
            QTest::keyClick(focused, Qt::Key_Escape);
            break;
        case DialogClose::CloseButton:
            dialog->close();
            break;
    }
}

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
