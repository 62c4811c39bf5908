// The start of the editor against that of a bare Qt window, for timing whole
// processes from outside: each is made, shown, and quits as soon as the event
// loop runs; with "painted" last, each ends at once when its window has been
// painted for the first time, so that the teardown is not timed with the start.
//   bench_start_probe bare [painted]
//   bench_start_probe editor PROGRAM_FOLDER [painted]
// The program folder should hold a copy of the shipped data; the editor
// writes its settings there (a run that ends at the first paint writes none).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include "app/TApplication.h"
#include "app/U_Cmn_Files.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"

namespace {

// Calls painted once, on the first turn of the event loop after window and
// its children have been painted.
class TFirstPaint : public QObject {
public:
    TFirstPaint(QWidget* window, std::function<void()> painted)
        : window_(window), painted_(std::move(painted)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, painted_);
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> painted_;
};

// Ends the process at once: what is timed is the start alone.
[[noreturn]] void EndNow() {
    std::fflush(stderr);
    std::_Exit(0);
}

bool EndsAtPaint(int argc, char** argv, int at) {
    return argc > at && std::strcmp(argv[at], "painted") == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc >= 2 && std::strcmp(argv[1], "bare") == 0) {
        QApplication app(argc, argv);
        QMainWindow window;
        window.resize(650, 500);
        window.show();
        if (EndsAtPaint(argc, argv, 2)) {
            TFirstPaint firstPaint(&window, [] { EndNow(); });
            return app.exec();
        }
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
    step("show");
    if (EndsAtPaint(argc, argv, 3)) {
        TFirstPaint firstPaint(fm.get(), [&step] {
            step("painted");
            EndNow();
        });
        return app.exec();
    }
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int status = app.exec();
    step("shown");
    fm.reset();
    dm.reset();
    return status;
}
