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

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
