#include "app/TellTail.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include "app/ProgramArguments.h"

namespace {

const QByteArray kRestoreRequest = QByteArrayLiteral("restore\n");

// How long a later copy spends handing its restore request over at most.
constexpr int kRestoreRequestTimeOut = 250;

// A name as a file name in the runtime folder: a slash would point elsewhere.
QString AsFileName(QString name) {
    name.replace(u'/', u'_');
    return name;
}

int OpenPrivateFile(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                  0600);
}

// Takes the exclusive lock on fd, trying until timeOut milliseconds have
// passed on the monotonic clock. A lock its holder left by dying is free.
bool LockWithin(int fd, int timeOut) {
    const QDeadlineTimer deadline(qMax(timeOut, 0));
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK || deadline.hasExpired()) {
            return false;
        }
        const timespec pause{0, 2 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

void Unlock(int fd) {
    if (fd >= 0) {
        ::flock(fd, LOCK_UN);
    }
}

void CloseFile(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

bool IsUsableFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    return ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(name.constData(), W_OK | X_OK) == 0;
}

void WriteLe32(unsigned char* at, quint32 value) {
    qToLittleEndian(value, at);
}

// Puts text into a field of InstanceRecord::kTextRoom bytes: at most one byte
// less, then a NUL. What follows the NUL stays as it was.
void WriteTextField(unsigned char* field, const QByteArray& utf8) {
    const QByteArray cut = CutUtf8(utf8, InstanceRecord::kTextRoom - 1);
    std::memcpy(field, cut.constData(), size_t(cut.size()));
    field[cut.size()] = 0;
}

}  // namespace

QString TellTailCommandLine(const QStringList& arguments) {
    QStringList parts;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        parts.append(argument.contains(u' ') ? u'"' + argument + u'"' : argument);
    }
    return parts.join(u' ');
}

QByteArray CutUtf8(const QByteArray& utf8, int maxBytes) {
    if (utf8.size() <= maxBytes) {
        return utf8;
    }
    qsizetype cut = maxBytes;
    // Back off over continuation bytes, so that the character that begins at
    // the cut is dropped whole.
    while (cut > 0 && (uchar(utf8.at(cut)) & 0xC0) == 0x80) {
        --cut;
    }
    return utf8.left(cut);
}

std::optional<QString> TellTailFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString path = QFile::decodeName(runtime);
        return IsUsableFolder(path) ? std::optional<QString>(path) : std::nullopt;
    }
    const QString path =
        QDir::tempPath() + QStringLiteral("/quillora-") + QString::number(::getuid());
    const QByteArray name = QFile::encodeName(path);
    ::mkdir(name.constData(), 0700);
    // The temporary folder is shared: a folder of this name that is a link,
    // or that another user made, could be read or planted by them.
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid()) {
        return std::nullopt;
    }
    if ((info.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0) {
        return std::nullopt;
    }
    return IsUsableFolder(path) ? std::optional<QString>(path) : std::nullopt;
}

TTellTail::TTellTail(const QString& mapFileName, const QString& mutexName, QObject* owner)
    : QObject(owner), mapFileName_(mapFileName), mutexName_(mutexName) {}

TTellTail::~TTellTail() {
    if (firstCopy_ && view_ != nullptr) {
        // The socket goes while this copy still holds the record's lock, so
        // that no other first copy can have put its own socket at that path.
        delete server_;
        server_ = nullptr;
        // The record goes only under the lock file, where every opening of
        // it happens; without the lock a starting copy could be using it.
        if (LockWithin(mutexFd_, mutexTimeOut_)) {
            ::unlink(QFile::encodeName(folder_ + u'/' + AsFileName(mapFileName_)).constData());
            Unlock(mutexFd_);
        }
    }
    Release();
}

bool TTellTail::IsFirstInstance(const QString& mapFileName, const QString& mutexName) {
    if (!mapFileName.isEmpty()) {
        mapFileName_ = mapFileName;
    }
    if (!mutexName.isEmpty()) {
        mutexName_ = mutexName;
    }
    return IsFirstInstance();
}

bool TTellTail::IsFirstInstance() {
    Release();
    firstCopy_ = false;
    if (!enabled_) {
        return false;
    }
    switch (Settle()) {
        case Answer::First:
        case Answer::Unguarded:
            return true;
        case Answer::Later:
            AskFirstCopyToRestore();
            // The caller ends the process: start-up makes no window, no splash
            // and no data module, and the loop is never entered.
            return false;
        case Answer::Failed:
            break;
    }
    Release();
    firstCopy_ = false;
    return false;
}

TTellTail::Answer TTellTail::Settle() {
    if (mapFileName_.isEmpty()) {
        Fail(onMapFileFailure_);
        return Answer::Failed;
    }
    if (mutexName_.isEmpty()) {
        Fail(onMutexFailure_);
        return Answer::Failed;
    }
    const std::optional<QString> folder = TellTailFolder();
    if (!folder) {
        return Answer::Unguarded;
    }
    folder_ = *folder;
    blockSize_ = qMax<qsizetype>(::sysconf(_SC_PAGESIZE), InstanceRecord::kExtraData);

    mutexFd_ = OpenPrivateFile(folder_ + u'/' + AsFileName(mutexName_));
    if (mutexFd_ < 0) {
        Fail(onMutexFailure_);
        return Answer::Failed;
    }
    if (!LockWithin(mutexFd_, mutexTimeOut_)) {
        return Answer::Failed;
    }

    // From here on this process holds the lock file: every path out unlocks.
    const auto failRecord = [this] {
        Unlock(mutexFd_);
        Fail(onMapFileFailure_);
        return Answer::Failed;
    };
    recordFd_ = OpenPrivateFile(folder_ + u'/' + AsFileName(mapFileName_));
    struct stat info {};
    if (recordFd_ < 0 || ::fstat(recordFd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        return failRecord();
    }
    // The first copy holds this lock for its whole life: when it can be
    // taken, no first copy runs (or the last one died), and this is it.
    if (::flock(recordFd_, LOCK_EX | LOCK_NB) == 0) {
        firstCopy_ = true;
    } else if (errno != EWOULDBLOCK) {
        return failRecord();
    }
    if (info.st_size < blockSize_ && ::ftruncate(recordFd_, blockSize_) != 0) {
        return failRecord();
    }
    void* view =
        ::mmap(nullptr, size_t(blockSize_), PROT_READ | PROT_WRITE, MAP_SHARED, recordFd_, 0);
    if (view == MAP_FAILED) {
        return failRecord();
    }
    view_ = static_cast<unsigned char*>(view);

    if (firstCopy_) {
        BecomeFirst();
    } else {
        WriteLaterCopyData();
    }
    Unlock(mutexFd_);
    return firstCopy_ ? Answer::First : Answer::Later;
}

void TTellTail::BecomeFirst() {
    std::memset(view_, 0, size_t(blockSize_));
    // The process id stands in the handle field: windows do not exist yet at
    // this point, and the restore request travels through the local socket,
    // not through a window handle.
    WriteLe32(view_ + InstanceRecord::kMainHandle, quint32(::getpid()));
    // Listening starts before the lock file is released, so that a later
    // copy that finds this record also finds the socket.
    ListenForRestoreRequests();
}

void TTellTail::WriteLaterCopyData() {
    const QStringList arguments = ProgramArguments();
    WriteTextField(view_ + InstanceRecord::kCommandLine, TellTailCommandLine(arguments).toUtf8());
    WriteTextField(view_ + InstanceRecord::kCurrentDir, QFile::encodeName(QDir::currentPath()));
    WriteLe32(view_ + InstanceRecord::kNewDataFlag, 0xFFFFFFFFu);
    if (onWriteSharedData_) {
        const auto maxDataSize = quint32(blockSize_ - InstanceRecord::kExtraData);
        const void* dataPtr = nullptr;
        quint32 dataSize = 0;
        onWriteSharedData_(*this, dataPtr, dataSize, maxDataSize);
        if (dataPtr != nullptr) {
            std::memcpy(view_ + InstanceRecord::kExtraData, dataPtr, qMin(dataSize, maxDataSize));
        }
    }
}

void TTellTail::ListenForRestoreRequests() {
    const QString path = folder_ + u'/' + AsFileName(mapFileName_) + QStringLiteral(".restore");
    // A socket left by a first copy that died: this copy holds both locks, so
    // no living copy listens there.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        // The guard still works; only the restore of the running copy is lost.
        delete server_;
        server_ = nullptr;
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            const auto readRequest = [this, socket] {
                if (!socket->canReadLine()) {
                    return;
                }
                if (socket->readLine() == kRestoreRequest) {
                    emit RestoreRequested();
                }
                socket->disconnectFromServer();
            };
            connect(socket, &QLocalSocket::readyRead, this, readRequest);
            // The request may have arrived with the connection itself.
            readRequest();
        }
    });
}

void TTellTail::AskFirstCopyToRestore() const {
    if (!restoreMainInstance_) {
        return;
    }
    QLocalSocket socket;
    socket.connectToServer(folder_ + u'/' + AsFileName(mapFileName_) + QStringLiteral(".restore"));
    if (!socket.waitForConnected(kRestoreRequestTimeOut)) {
        return;
    }
    socket.write(kRestoreRequest);
    socket.waitForBytesWritten(kRestoreRequestTimeOut);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(kRestoreRequestTimeOut);
    }
}

void TTellTail::Release() {
    delete server_;
    server_ = nullptr;
    if (view_ != nullptr) {
        ::munmap(view_, size_t(blockSize_));
        view_ = nullptr;
    }
    CloseFile(recordFd_);
    CloseFile(mutexFd_);
}

void TTellTail::Fail(const TNotifyEvent& event) {
    if (event) {
        event(*this);
    }
}
