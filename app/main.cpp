/*
 * Builds a TDmMain and the main window in separate guarded steps, runs the event loop, then
 * destroys both in reverse order.
 */
#include <memory>

#include <QMainWindow>

#include "app/AppError.h"
#include "app/TApplication.h"
#include "editor/Dm_Main.h"
#include "editor/MessageBuffer.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    InstallErrorBox();

    // The single-instance guard and the splash screen take their places here.

    std::unique_ptr<TDmMain> dmMain;
    std::unique_ptr<QMainWindow> fmMain;
    Guarded([&] { dmMain = std::make_unique<TDmMain>(); });
    Guarded([&] {
        fmMain = std::make_unique<QMainWindow>();
        fmMain->setWindowTitle(QApplication::applicationDisplayName());
        auto* buffer = new TMessageBuffer(fmMain.get());
        fmMain->setCentralWidget(buffer);
        SetMessageBuffer(buffer);
        fmMain->resize(650, 500);
    });

    if (fmMain) {
        fmMain->show();
    }
    // Without a window the event loop is never entered and the status is 0.
    const int status = fmMain ? app.exec() : 0;
    // Widgets must be gone before app is destroyed.
    fmMain.reset();
    dmMain.reset();
    return status;
}
