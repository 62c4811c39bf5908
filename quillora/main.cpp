#include <memory>

#include <QTimer>

#include "app/AppError.h"
#include "app/TApplication.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    InstallErrorBox();

    // The single-instance guard decides here whether this process runs at all;
    // a later instance goes straight to the end.

    // The splash screen is shown here and closed after the window is made.

    // The data module comes first: the window's menus and toolbars take their
    // commands from its action list.
    std::unique_ptr<TDmMain> dmMain;
    std::unique_ptr<TFmMain> fmMain;
    Guarded([&] { dmMain = std::make_unique<TDmMain>(); });
    if (dmMain) {
        // Made hidden; it shows itself once the event loop runs.
        Guarded([&] { fmMain = std::make_unique<TFmMain>(*dmMain); });
    }

    int status = 0;
    if (fmMain) {
        QTimer::singleShot(0, fmMain.get(), [&fmMain] { fmMain->show(); });
        status = app.exec();
    }
    // The window goes first (it saves the settings), then the data module.
    fmMain.reset();
    dmMain.reset();
    return status;
}
