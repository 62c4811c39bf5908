#include "editor/DesktopLauncher.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

#include <QFile>
#include <QStandardPaths>
#include <QTimer>

extern char** environ;

namespace {

// How often the launchers are asked whether they have ended: often within
// the watch time, seldom after it, only to reap the ones that then end.
constexpr int kPollMs = 100;
constexpr int kReapPollMs = 5000;

// A launcher's exit status, or 128 plus the signal that ended it.
int StatusOf(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

}  // namespace

TDesktopLauncher::TDesktopLauncher(QString program, TFailed failed, int watchMs, QObject* parent)
    : QObject(parent),
      program_(std::move(program)),
      failed_(std::move(failed)),
      watchMs_(watchMs),
      poll_(new QTimer(this)) {
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &TDesktopLauncher::Poll);
}

QString TDesktopLauncher::DesktopProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

bool TDesktopLauncher::Open(const QUrl& url) {
    const QByteArray program = QFile::encodeName(program_);
    const QByteArray argument =
        url.isLocalFile() ? QFile::encodeName(url.toLocalFile()) : url.toEncoded();
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument.constData()),
                    nullptr};

    // The launcher and its browser go their own way: a session of their own,
    // so that Ctrl+C in the program's terminal does not reach them, no signal
    // blocked, and none of the program's files open.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int error = program.isEmpty() ? ENOENT
                                        : posix_spawn(&pid, program.constData(), &actions,
                                                      &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        return false;
    }
    launches_.append({pid, url, {}});
    launches_.last().since.start();
    poll_->start(kPollMs);
    return true;
}

void TDesktopLauncher::Poll() {
    QList<std::pair<QUrl, int>> failures;
    bool watching = false;
    for (qsizetype i = 0; i < launches_.size();) {
        const TLaunch& launch = launches_[i];
        const bool inTime = launch.since.elapsed() < watchMs_;
        int waitStatus = 0;
        const pid_t ended = ::waitpid(launch.pid, &waitStatus, WNOHANG);
        if (ended == 0) {
            // Still running: reaped once it ends, reported only within the watch time.
            watching = watching || inTime;
            ++i;
            continue;
        }
        if (ended == launch.pid && inTime && StatusOf(waitStatus) != 0) {
            failures.append({launch.url, StatusOf(waitStatus)});
        }
        launches_.removeAt(i);
    }
    if (launches_.isEmpty()) {
        poll_->stop();
    } else {
        poll_->setInterval(watching ? kPollMs : kReapPollMs);
    }
    // Last, since a report may open a box and run events, this one included.
    for (const auto& [url, status] : failures) {
        if (failed_) {
            failed_(url, status);
        }
    }
}
