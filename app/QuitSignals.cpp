/*
 * Passes signals through a pipe into the event loop. The constructor has the pipe and notifier
 * ready before it installs the handler, and the destructor restores the earlier handling before it
 * closes the pipe. A handler gets no object, so the writing end is shared by the whole process.
 */
#include "app/QuitSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace {

constexpr std::array<int, 3> kQuitSignals = {SIGTERM, SIGINT, SIGHUP};

// The pipe's writing end, the one thing the handler touches.
volatile std::sig_atomic_t writeEnd = -1;
std::array<struct sigaction, kQuitSignals.size()> previousActions{};

extern "C" void OnQuitSignal(int number) {
    // The handler may interrupt code that is about to check errno, so the write must not change
    // it.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe holds requests enough already.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

TQuitSignals::TQuitSignals(QObject* parent) : QObject(parent) {
    int ends[2];
    // Non-blocking, so that a full pipe cannot stall the handler and an empty one ends the loop in
    // Read.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;  // the signals keep their usual effect
    }
    readEnd_ = ends[0];
    writeEnd = ends[1];
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TQuitSignals::Read);
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
        ::sigaction(kQuitSignals[i], &action, &previousActions[i]);
    }
}

TQuitSignals::~TQuitSignals() {
    // No pipe means no handler was installed, so nothing needs restoring.
    if (readEnd_ < 0) {
        return;
    }
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
        ::sigaction(kQuitSignals[i], &previousActions[i], nullptr);
    }
    ::close(writeEnd);
    writeEnd = -1;
    ::close(readEnd_);
}

void TQuitSignals::Read() {
    unsigned char bytes[64];
    int last = 0;
    // Empties the pipe: SIGINT and then SIGTERM waiting together raise Requested once, with
    // SIGTERM.
    for (ssize_t got; (got = ::read(readEnd_, bytes, sizeof bytes)) > 0;) {
        last = bytes[got - 1];
    }
    if (last != 0) {
        emit Requested(last);
    }
}
