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
#include <QProcess>
#include <QTimer>
#include <QtEndian>

#include "app/ProgramArguments.h"

namespace {

const QByteArray kRestoreRequest = QByteArrayLiteral("restore\n");

// How long a later copy spends handing its restore request over at most.
constexpr int kRestoreRequestTimeOut = 250;

// What the first copy takes from one peer of its socket at most: as much as
// the record's command line and working folder hold, far more than any
// request. A peer that sends more, or takes longer than kPeerTimeOut
// milliseconds to send its request, is dropped.
constexpr qint64 kMaxRequestBytes = 2 * InstanceRecord::kTextRoom;
constexpr int kPeerTimeOut = 4 * kRestoreRequestTimeOut;

// A name as a file name in the runtime folder: a slash would point elsewhere.
QString AsFileName(QString name) {
    name.replace(u'/', u'_');
    return name;
}

// Opens, making it when missing, a regular file of this user; -1 for
// anything else in its place: a link, a folder, a pipe, a socket, another
// user's file. Opening never blocks, whatever lies there.
int OpenOwnFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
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

// A folder of this user that no one else may enter, list or write in, and
// that this process can write in.
bool IsPrivateFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    return ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0 &&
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
        // A folder others may enter would let them hold the lock (every
        // start would end) or read the command lines that later copies leave.
        const QString path = QFile::decodeName(runtime);
        return IsPrivateFolder(path) ? std::optional<QString>(path) : std::nullopt;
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
    return IsPrivateFolder(path) ? std::optional<QString>(path) : std::nullopt;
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
    const Answer answer = Settle();
    if (answer == Answer::First) {
        return true;
    }
    if (answer == Answer::Later) {
        AskFirstCopyToRestore();
        // The caller ends the process: start-up makes no window, no splash
        // and no data module, and the loop is never entered.
        return false;
    }
    // An unguarded copy holds nothing, no more than a failed one.
    Release();
    firstCopy_ = false;
    return answer == Answer::Unguarded;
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

    // From the folder on, whatever cannot be used there (something else
    // in place of a file, a file system with no room left) leaves the editor
    // unguarded, as a missing folder does: it must not keep it from starting.
    mutexFd_ = OpenOwnFile(folder_ + u'/' + AsFileName(mutexName_));
    if (mutexFd_ < 0) {
        Fail(onMutexFailure_);
        return Answer::Unguarded;
    }
    if (!LockWithin(mutexFd_, mutexTimeOut_)) {
        return Answer::Failed;
    }

    // From here on this process holds the lock file: every path out unlocks.
    const auto failRecord = [this] {
        Unlock(mutexFd_);
        Fail(onMapFileFailure_);
        return Answer::Unguarded;
    };
    recordFd_ = OpenOwnFile(folder_ + u'/' + AsFileName(mapFileName_));
    if (recordFd_ < 0) {
        return failRecord();
    }
    // The first copy holds this lock for its whole life: when it can be
    // taken, no first copy runs (or the last one died), and this is it.
    if (::flock(recordFd_, LOCK_EX | LOCK_NB) == 0) {
        firstCopy_ = true;
    } else if (errno != EWOULDBLOCK) {
        return failRecord();
    }
    // The page's room is taken on the file system before the page is mapped:
    // a mapped page that the file system has no room for faults (SIGBUS) at
    // the first write instead of failing here.
    if (::posix_fallocate(recordFd_, 0, blockSize_) != 0) {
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
            ServeRestoreRequest(socket);
        }
    });
}

// Reading never waits: the request is looked at whenever bytes arrive, and
// the socket keeps at most kMaxRequestBytes of them.
void TTellTail::ServeRestoreRequest(QLocalSocket* socket) {
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->setReadBufferSize(kMaxRequestBytes);
    QTimer::singleShot(kPeerTimeOut, socket, drop);
    const auto readRequest = [this, socket, drop] {
        if (socket->canReadLine()) {
            if (socket->readLine(kMaxRequestBytes + 1) == kRestoreRequest) {
                TakeLaterStart();
                emit RestoreRequested();
            }
            socket->disconnectFromServer();
        } else if (socket->bytesAvailable() >= kMaxRequestBytes) {
            drop();
        }
    };
    connect(socket, &QLocalSocket::readyRead, this, readRequest);
    // The request may have arrived with the connection itself.
    readRequest();
}

void TTellTail::TakeLaterStart() {
    if (view_ == nullptr || !firstCopy_ || !LockWithin(mutexFd_, mutexTimeOut_)) {
        return;
    }
    const auto text = [this](int field) {
        const auto* start = reinterpret_cast<const char*>(view_ + field);
        return QString::fromUtf8(start, qsizetype(::strnlen(start, InstanceRecord::kTextRoom)));
    };
    // The flag stays set: every later start writes the whole command line
    // again before it asks, so what is read here is always its own.
    const bool left = qFromLittleEndian<quint32>(view_ + InstanceRecord::kNewDataFlag) != 0;
    const QString commandLine = text(InstanceRecord::kCommandLine);
    const QString workingFolder = text(InstanceRecord::kCurrentDir);
    Unlock(mutexFd_);
    if (left) {
        emit LaterStart(QProcess::splitCommand(commandLine), workingFolder);
    }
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
