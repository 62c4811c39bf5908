#pragma once

#include <memory>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "app/AppError.h"
#include "app/U_Cmn_Files.h"

class THtmlViewer;

// Collects reported errors instead of showing an error box.
class ErrorRecorder {
public:
    ErrorRecorder();
    ~ErrorRecorder();
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    const QStringList& Errors() const { return errors_; }
    void Clear() { errors_.clear(); }

private:
    QStringList errors_;
    ErrorSink previous_;
};

// A temporary folder that plays the program folder: ProgramFolder() and
// friends point into it while the object lives.
class TempProgramFolder {
public:
    // With copyData, the repository's data/ files are copied in first.
    explicit TempProgramFolder(bool copyData = false);

    QString Path() const;  // ends in "/"
    QString File(const QString& relative) const { return Path() + relative; }
    void Write(const QString& relative, const QByteArray& bytes) const;
    QByteArray Read(const QString& relative) const;
    void MakeFolder(const QString& relative) const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScopedExecutablePath> exe_;
};

// Lets files grow to at most bytes while the object lives, the way a full
// disk would: a write past the limit fails (as root too).
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(long long bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    long long previousSoft_;
    void (*previousHandler_)(int);
};

// Files that a reader must not take for regular files, or not read whole.
// Each raises std::runtime_error when it cannot be made.
void MakeFifo(const QString& path);                         // a named pipe nobody writes to
void MakeLink(const QString& target, const QString& link);  // a symbolic link
void MakeSparseFile(const QString& path, qint64 size);      // size bytes that take no room

// Caps the address space of this process at what it uses now plus bytes, so
// that a bigger allocation fails. For child processes only: nothing gives
// the room back.
void LimitMemoryToCurrentPlus(qint64 bytes);

// True in builds with AddressSanitizer, whose shadow memory does not live
// with a limit on the address space.
bool UnderAddressSanitizer();

// The bytes of a PNG picture of side by side pixels in one colour, for tests
// that need an image file whose size tells where it came from.
QByteArray PngPicture(int side, Qt::GlobalColor colour = Qt::red);

// A Windows executable whose header records the given link time, which the
// About box reads as the build's time.
QByteArray FakePeExecutable(const QDateTime& linkTime);

// The repository's data/ folder.
QString SourceDataFolder();

// Clicks the left button in the middle of the first image whose source is
// source, as a user does; false when the view's document shows no such image.
bool ClickImage(THtmlViewer* viewer, const QString& source);

// Runs the event loop until condition holds, for at most five seconds; the
// test fails when it never does. Qt's own QTRY_ macros report to QTest's log,
// which a GoogleTest run never reads, so they cannot fail a test here.
#define EXPECT_EVENTUALLY(condition)                                                \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << "never " \
                                                                           "held: " #condition
