#include <cstring>
#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTimer>

#include "app/AppError.h"
#include "app/ProgramArguments.h"
#include "app/QuitSignals.h"
#include "app/Splash.h"
#include "app/TApplication.h"
#include "app/TellTail.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/LanguageTemplate.h"

// The start-up order: title, guard, splash, data module, main window, splash
// closed, loop; the tear-down runs the other way round, the guard last. A file
// named on the command line is opened, by the running copy when there is one:
// a later copy hands its command line over through the guard's record.
int main(int argc, char** argv) {
    // A translator's starting point, written without starting the editor:
    // quillora --lng-template [FILE]. The tables of texts exist before main
    // runs, so no window is made.
    if (argc >= 2 && std::strcmp(argv[1], "--lng-template") == 0) {
        QCoreApplication templateApp(argc, argv);
        return WriteLanguageTemplate(argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    }

    TApplication app(argc, argv);  // titles the application
    InstallErrorBox();

    // Made right after the application object, so that it is destroyed just
    // before it: the first copy holds its record to the very end.
    auto guard = std::make_unique<TTellTail>(kQuilloraMapFileName, kQuilloraMutexName);
    guard->SetEnabled(true);
    if (!guard->IsFirstInstance()) {
        // A later copy (the guard has asked the running one to come back), or
        // a guard that could not settle: no splash, no data module, no window.
        return 0;
    }

    // From here to the end a signal to end the program waits in a pipe until
    // the loop can close the window, and the tear-down is never cut short.
    TQuitSignals quitSignals;
    ShowSplash({}, QStringLiteral("Default"));
    // The data module comes first: the window's menus and toolbars take their
    // commands from its action list. An error in either is reported and the
    // start goes on to close the splash.
    std::unique_ptr<TDmMain> dmMain;
    std::unique_ptr<TFmMain> fmMain;
    Guarded([&] { dmMain = std::make_unique<TDmMain>(); });
    if (dmMain) {
        // Made hidden; it shows itself once the event loop runs.
        Guarded([&] { fmMain = std::make_unique<TFmMain>(*dmMain); });
    }
    HideSplash();

    int status = 0;
    if (fmMain) {
        QObject::connect(guard.get(), &TTellTail::RestoreRequested, fmMain.get(),
                         &TFmMain::RestoreMinimised);
        QObject::connect(guard.get(), &TTellTail::LaterStart, fmMain.get(),
                         &TFmMain::OpenFromLaterStart);
        fmMain->OpenFromCommandLine(ProgramArguments().mid(1), QDir::currentPath());
        QObject::connect(&quitSignals, &TQuitSignals::Requested, fmMain.get(), &TFmMain::Quit);
        QTimer::singleShot(0, fmMain.get(), [&fmMain] { fmMain->show(); });
        status = app.exec();
    }
    // The window goes first (it saves the settings), then the data module,
    // then the guard.
    fmMain.reset();
    dmMain.reset();
    guard.reset();
    return status;
}
