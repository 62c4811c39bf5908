// A stand-in for the editor in the guard's process tests: it asks its guard
// exactly as the editor's start-up does and reports on standard output.
//   "first" or "later"      the guard's answer (a later copy then ends, status 0)
//   "restore requested"     a later copy asked this first copy to come back
//   "unsupported"           QUILLORA_PROBE_FULL_FOLDER is set, and the system
//                           lets this process mount no file system of its own
// A first copy runs until its standard input closes.
//
// With QUILLORA_PROBE_FULL_FOLDER set, the probe first puts a small file system
// with no room left in place of its runtime folder, seen by itself alone.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "app/TApplication.h"
#include "app/TellTail.h"

namespace {

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return written;
}

// A mount namespace of this process's own: as root directly, else inside a
// user namespace where this user is root.
bool OwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) == 0) {
        return true;
    }
    const std::string uid = std::to_string(::getuid());
    const std::string gid = std::to_string(::getgid());
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           WriteProcFile("/proc/self/setgroups", "deny") &&
           WriteProcFile("/proc/self/uid_map", "0 " + uid + " 1") &&
           WriteProcFile("/proc/self/gid_map", "0 " + gid + " 1");
}

bool FillRuntimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder == nullptr || !OwnMountNamespace() ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder, "tmpfs", 0, "size=64k,mode=0700") != 0) {
        return false;
    }
    const std::string filler = std::string(folder) + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    ::close(fd);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything starts a thread: a user namespace takes only a
    // process of one thread.
    if (std::getenv("QUILLORA_PROBE_FULL_FOLDER") != nullptr && !FillRuntimeFolder()) {
        Say("unsupported");
        return 0;
    }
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
