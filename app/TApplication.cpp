#include "app/TApplication.h"

#include <malloc.h>

#include <QMessageBox>

#include "app/AppError.h"
#include "app/FontSubstitutes.h"
#include "app/ProgramArguments.h"
#include "app/Version.h"

namespace {

// Qt takes options of its own from the command line (-reverse, -stylesheet,
// -qwindowtitle ...); the program acts on none, so Qt is shown the program's
// name alone. The platform plugin is still chosen through the environment.
int programNameCount = 1;
char* programNameOnly[] = {nullptr, nullptr};

// By default glibc hands freed memory at the top of the heap back to the
// system from 128 KB on, and serves every block from 128 KB up with a fresh
// mapping. Each keystroke frees and asks again for several blocks the size of
// the message, so each paid for page faults on memory it had just given up.
// Blocks up to 32 MB now come from the heap, and up to 64 MB of freed memory
// stays for the next key.
void KeepMemoryBetweenKeystrokes() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

int& ProgramNameOnly(int argc, char** argv) {
    KeepMemoryBetweenKeystrokes();  // before Qt's first allocations
    SetProgramArguments(argc, argv);
    static char fallback[] = "quillora";
    programNameOnly[0] = argc > 0 && argv[0] != nullptr ? argv[0] : fallback;
    programNameCount = 1;
    return programNameCount;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(ProgramNameOnly(argc, argv), programNameOnly) {
    // No display name is set: the platform would append it to the title of
    // every window, and the windows carry their own captions.
    setApplicationName(QStringLiteral(QUILLORA_PRODUCT_NAME));
    setApplicationVersion(QStringLiteral(QUILLORA_FILE_VERSION));
    InstallFontSubstitutes();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

void InstallErrorBox() {
    SetErrorSink([](const QString& text) {
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
    });
}
