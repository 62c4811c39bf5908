// A stand-in for the editor in the guard's process tests: it asks its guard
// exactly as the editor's start-up does and reports on standard output.
//   "first" or "later"      the guard's answer (a later copy then ends, status 0)
//   "restore requested"     a later copy asked this first copy to come back
// A first copy runs until its standard input closes.
#include <cstdio>
#include <memory>
#include <unistd.h>

#include <QSocketNotifier>

#include "app/TApplication.h"
#include "app/TellTail.h"

namespace {

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    auto guard = std::make_unique<TTellTail>(kQuilloraMapFileName, kQuilloraMutexName);
    guard->SetEnabled(true);
    if (!guard->IsFirstInstance()) {
        Say("later");
        return 0;
    }
    Say("first");
    QObject::connect(guard.get(), &TTellTail::RestoreRequested, [] { Say("restore requested"); });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            QApplication::quit();
        }
    });
    const int status = app.exec();
    guard.reset();
    return status;
}
