// The start of the editor against that of a bare Qt window, for timing whole
// processes from outside: each is made, shown, and quits as soon as the event
// loop runs.
//   bench_start_probe bare
//   bench_start_probe editor PROGRAM_FOLDER
// The program folder should hold a copy of the shipped data; the editor
// writes its settings there.
#include <cstdio>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include "app/TApplication.h"
#include "app/U_Cmn_Files.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc >= 2 && std::strcmp(argv[1], "bare") == 0) {
        QApplication app(argc, argv);
        QMainWindow window;
        window.resize(650, 500);
        window.show();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return app.exec();
    }
    if (argc < 3 || std::strcmp(argv[1], "editor") != 0) {
        return 2;
    }
    // How long each step took goes to the error stream.
    QElapsedTimer timer;
    timer.start();
    qint64 last = 0;
    const auto step = [&timer, &last](const char* name) {
        const qint64 now = timer.nsecsElapsed();
        std::fprintf(stderr, "%s %.1f ms\n", name, double(now - last) / 1e6);
        last = now;
    };
    const QString folder = QString::fromLocal8Bit(argv[2]);
    TApplication app(argc, argv);
    step("application");
    ScopedExecutablePath exe(folder + QStringLiteral("/quillora"));
    auto dm = std::make_unique<TDmMain>();
    step("data module");
    auto fm = std::make_unique<TFmMain>(*dm);
    step("main window");
    fm->show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int status = app.exec();
    step("shown");
    fm.reset();
    dm.reset();
    return status;
}
