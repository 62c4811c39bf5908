#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// The shared instance record: one memory page, every field 32-bit little
// endian or NUL-terminated UTF-8. Every copy of the program agrees on it.
namespace InstanceRecord {
constexpr int kMainHandle = 0;
constexpr int kNewDataFlag = 4;
constexpr int kCommandLine = 8;
constexpr int kCurrentDir = 520;
constexpr int kExtraData = 1032;
constexpr int kTextRoom = 512;  // bytes of each text field, its NUL included
}  // namespace InstanceRecord

// The single-instance guard. The first copy of the program keeps a page-sized
// record in a file of the user's runtime folder and holds a lock on it for
// its whole life; a copy started later finds the lock taken, writes its
// command line and working folder into the record, asks the first copy to
// bring its window back when that is minimised, and answers false.
//
// Three files live in the runtime folder: the record (named MapFileName),
// the lock file that serialises access to the record (named MutexName), and
// the first copy's local socket for restore requests (MapFileName + ".restore").
// Locks are advisory (flock): the kernel drops them when their holder dies,
// so a crashed first copy never keeps later starts out.
class TTellTail : public QObject {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TTellTail& sender)>;
    // A later copy may add its own bytes to the record: it sets dataPtr and
    // dataSize; at most maxDataSize bytes are copied.
    using TSharedDataEvent = std::function<void(TTellTail& sender, const void*& dataPtr,
                                                quint32& dataSize, quint32 maxDataSize)>;

    static constexpr int kDefaultMutexTimeOut = 250;

    TTellTail(const QString& mapFileName, const QString& mutexName, QObject* owner = nullptr);
    ~TTellTail() override;
    TTellTail(const TTellTail&) = delete;
    TTellTail& operator=(const TTellTail&) = delete;

    // A disabled guard always answers false.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    QString MutexName() const { return mutexName_; }
    // Whether a later copy asks the first one to bring its window back.
    void SetRestoreMainInstance(bool restore) { restoreMainInstance_ = restore; }
    // How long a copy waits for the lock on the record, in milliseconds.
    void SetMutexTimeOut(int milliseconds) { mutexTimeOut_ = milliseconds; }

    // Raised when the record cannot be named, created, opened or mapped.
    void SetOnMapFileFailure(TNotifyEvent handler) { onMapFileFailure_ = std::move(handler); }
    // Raised when the lock file cannot be named, created or opened.
    void SetOnMutexFailure(TNotifyEvent handler) { onMutexFailure_ = std::move(handler); }
    void SetOnWriteSharedData(TSharedDataEvent handler) { onWriteSharedData_ = std::move(handler); }

    // True when this process is the first copy and may go on starting. Also
    // true, without any guarding, when the user has no usable runtime folder
    // (missing, open to others, full, or something else in place of the
    // record or the lock file; the failure events are raised first for the
    // last two): the editor must never be kept from starting by its folder.
    bool IsFirstInstance();
    // The same after replacing the stored names by those given non-empty.
    bool IsFirstInstance(const QString& mapFileName, const QString& mutexName);

signals:
    // In the first copy: a later copy asked for the window to come back.
    void RestoreRequested();
    // In the first copy, just before RestoreRequested: the arguments (its
    // name left out) and the working folder a later copy was started with.
    void LaterStart(const QStringList& arguments, const QString& workingFolder);

private:
    enum class Answer { First, Later, Failed, Unguarded };
    Answer Settle();
    void BecomeFirst();
    void WriteLaterCopyData();
    void AskFirstCopyToRestore() const;
    void ListenForRestoreRequests();
    void ServeRestoreRequest(QLocalSocket* socket);
    // Raises LaterStart with what the later copy asking left in the record;
    // nothing while no later copy has written to it.
    void TakeLaterStart();
    void Release();
    void Fail(const TNotifyEvent& event);

    bool enabled_ = true;
    QString mapFileName_;
    QString mutexName_;
    bool restoreMainInstance_ = true;
    int mutexTimeOut_ = kDefaultMutexTimeOut;
    TNotifyEvent onMapFileFailure_;
    TNotifyEvent onMutexFailure_;
    TSharedDataEvent onWriteSharedData_;

    QString folder_;
    int recordFd_ = -1;
    int mutexFd_ = -1;
    unsigned char* view_ = nullptr;
    qsizetype blockSize_ = 4096;
    bool firstCopy_ = false;
    QLocalServer* server_ = nullptr;
};

// The command line text a later copy writes: arguments 1..n (argument 0, the
// program, is left out), those holding a space wrapped in double quotes,
// joined by single spaces.
QString TellTailCommandLine(const QStringList& arguments);

// text as UTF-8, cut to at most maxBytes bytes without splitting a character.
QByteArray CutUtf8(const QByteArray& utf8, int maxBytes);

// The user's runtime folder for the guard's files: XDG_RUNTIME_DIR when set,
// else a private folder of this user under the temporary folder (made 0700
// when missing). Empty when there is none this user can use: missing,
// unwritable, owned by someone else, or (XDG_RUNTIME_DIR) open to others.
std::optional<QString> TellTailFolder();

// The names every copy of the editor gives its guard.
inline const QString kQuilloraMapFileName =
    QStringLiteral("{84D95AA1-A5DE-4617-8506-67CC48651229}");
inline const QString kQuilloraMutexName = QStringLiteral("{0B805116-3A72-487F-A2B0-1855F57380B2}");
