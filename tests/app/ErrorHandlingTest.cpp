/*
 * Checks that an exception thrown in an event handler, a command or a timer ends as a recorded
 * message while the program carries on. Each test that expects reports creates an ErrorRecorder
 * first and then compares the texts it collected, in order. The last test catches the exception
 * itself and looks at its wording.
 */
#include <gtest/gtest.h>
#include <new>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "app/AppError.h"
#include "tests/support/TestSupport.h"

namespace {

// A widget whose key handler fails the way a command does when a file is
// missing.
class FailingWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent*) override {
        RaiseCannotOpenFile(QStringLiteral("/x/Korvane.html"), QStringLiteral("No such file"));
    }
};

}  // namespace

TEST(ErrorHandling, AnErrorInAnEventHandlerIsShownAndTheProgramGoesOn) {
    ErrorRecorder recorder;
    FailingWidget widget;
    widget.show();
    QTest::keyClick(&widget, Qt::Key_A);
    // A second key shows that the first failure did not stop the delivery of events; both must be
    // recorded.
    QTest::keyClick(&widget, Qt::Key_B);
    ASSERT_EQ(recorder.Errors().size(), 2);
    EXPECT_EQ(recorder.Errors().first(),
              QStringLiteral("Cannot open file \"/x/Korvane.html\". No such file"));
    EXPECT_TRUE(widget.isVisible());
}

TEST(ErrorHandling, AnErrorInATimerOrACommandIsShownAndTheLoopGoesOn) {
    ErrorRecorder recorder;
    QAction command;
    QObject::connect(&command, &QAction::triggered,
                     GuardedSlot([](bool) { throw AppError(QStringLiteral("command failed")); }));
    // Calls the slot directly, outside the event loop, which is why the command is wrapped in
    // GuardedSlot while the timer below throws unwrapped.
    command.trigger();

    bool laterTimerRan = false;
    QTimer::singleShot(0, [] { throw AppError(QStringLiteral("timer failed")); });
    // Due after the failing timer, so it can set the flag only if the loop survived that
    // exception.
    QTimer::singleShot(5, [&] { laterTimerRan = true; });
    EXPECT_EVENTUALLY(laterTimerRan);

    EXPECT_EQ(recorder.Errors(),
              (QStringList{QStringLiteral("command failed"), QStringLiteral("timer failed")}));
}

TEST(ErrorHandling, GuardedReportsAndTellsWhetherTheCallFinished) {
    ErrorRecorder recorder;
    // The result is true only when the call returned normally; this one adds nothing to the
    // recorded errors.
    EXPECT_TRUE(Guarded([] {}));
    EXPECT_FALSE(Guarded([] { throw std::runtime_error("plain failure"); }));
    // A failed allocation is told in words, not by the exception's name.
    EXPECT_FALSE(Guarded([] { throw std::bad_alloc(); }));
    EXPECT_EQ(recorder.Errors(),
              (QStringList{QStringLiteral("plain failure"),
                           QStringLiteral("Not enough memory to complete the operation.")}));
}

TEST(ErrorHandling, FileErrorsCarryTheUserFacingText) {
    try {
        RaiseCannotCreateFile(QStringLiteral("/ro/message.txt"),
                              QStringLiteral("Permission denied"));
        // Reached only if nothing was thrown.
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.Text(),
                  QStringLiteral("Cannot create file \"/ro/message.txt\". Permission denied"));
    }
}
