// The main window's answer when another copy of the program is started.
#include <QProcess>
#include <QSystemTrayIcon>

#include "app/TellTail.h"
#include "tests/app/TellTailSupport.h"
#include "tests/editor/MainWindowFixture.h"

namespace {

class MainWindowRestore : public MainWindowFixture {};

}  // namespace

// Each case puts the window in one state behind another active window, calls RestoreMinimised and
// checks whether it came forward. A window that is merely covered, or was hidden without being
// minimised, must stay as it was.
TEST_F(MainWindowRestore, ComesBackOnlyWhenMinimisedOrInTheTray) {
    struct Case {
        const char* name;
        bool tray;
        std::function<void(TFmMain&)> leave;
        bool comesBack;
    };
    const Case cases[] = {
        {"minimised", false, [](TFmMain& fm) { fm.showMinimized(); }, true},
        {"hidden in the tray", true, [](TFmMain& fm) { fm.showMinimized(); }, true},
        {"open under another window", false, [](TFmMain&) {}, false},
        {"not shown yet", false, [](TFmMain& fm) { fm.hide(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, so this undoes the state the previous case left it in.
        fm_->showNormal();
        fm_->SetTrayAvailability([tray = c.tray] { return tray; });
        // Created anew in each pass, this window takes the activation from the main window, so a
        // later activation can only come from the restore.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        c.leave(*fm_);
        if (c.tray) {
            EXPECT_EVENTUALLY(fm_->TrayIcon()->isVisible());
        }
        // Read after the case has run: the covered window is still visible here and the hidden one
        // is not, and both must stay so.
        const bool wasVisible = fm_->isVisible();

        fm_->RestoreMinimised();
        if (c.comesBack) {
            EXPECT_TRUE(fm_->isVisible());
            EXPECT_FALSE(fm_->isMinimized());
            EXPECT_FALSE(fm_->TrayIcon()->isVisible());
            EXPECT_EVENTUALLY(fm_->isActiveWindow());
        } else {
            EXPECT_EQ(fm_->isVisible(), wasVisible);
            // Gives an activation requested by mistake the chance to arrive before the check.
            QCoreApplication::processEvents();
            EXPECT_TRUE(other.isActiveWindow()) << "nothing is brought forward";
        }
    }
}

TEST_F(MainWindowRestore, ASecondStartOfTheProgramBringsTheMinimisedWindowBack) {
    TempRuntimeFolder runtime;
    TTellTail guard(kQuilloraMapFileName, kQuilloraMutexName);
    ASSERT_TRUE(guard.IsFirstInstance());
    // As the program's start-up connects them.
    QObject::connect(&guard, &TTellTail::RestoreRequested, fm_.get(), &TFmMain::RestoreMinimised);
    fm_->SetTrayAvailability([] { return true; });
    fm_->showMinimized();
    EXPECT_EVENTUALLY(fm_->TrayIcon()->isVisible());

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The probe gets the same runtime folder as the guard here, so that the two processes can find
    // each other.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.Path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(QUILLORA_TELLTAIL_PROBE), {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.readAllStandardOutput().trimmed(), QByteArray("later"));
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_EVENTUALLY(fm_->isVisible() && !fm_->isMinimized());
    EXPECT_FALSE(fm_->TrayIcon()->isVisible());
}
