/*
 * Gives the tests a controlled surrounding: a substitute error sink, a throwaway program folder,
 * process limits, and files and bytes made to order. The error recorder and the file size limit
 * save a process-wide setting in the constructor and put it back in the destructor, so overlapping
 * ones must end in reverse order. The address space limit has no such undoing. Write, Read and the
 * makers of pipes, links and sparse files throw on failure, so a test does not go on without its
 * input.
 */
#include "tests/support/TestSupport.h"

#include <csignal>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "markup/HtmlViewer.h"

// The sink captures this, so the recorder must stay where it is. errors_ is declared before
// previous_ and is thus ready before the sink goes in.
ErrorRecorder::ErrorRecorder()
    : previous_(SetErrorSink([this](const QString& text) { errors_.append(text); })) {}

ErrorRecorder::~ErrorRecorder() {
    SetErrorSink(previous_);
}

QString SourceDataFolder() {
    return QStringLiteral(QUILLORA_DATA_DIR) + u'/';
}

TempProgramFolder::TempProgramFolder(bool copyData) {
    if (!dir_.isValid()) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    // exe_ is declared after dir_, so it is destroyed first, before the folder is deleted.
    exe_ = std::make_unique<ScopedExecutablePath>(Path() + QStringLiteral("quillora"));
    if (!copyData) {
        return;
    }
    const QString source = SourceDataFolder();
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = from.mid(source.size());
        MakeFolder(QFileInfo(relative).path());
        QFile::copy(from, File(relative));
    }
}

QString TempProgramFolder::Path() const {
    return dir_.path() + u'/';
}

void TempProgramFolder::Write(const QString& relative, const QByteArray& bytes) const {
    MakeFolder(QFileInfo(relative).path());
    QFile file(File(relative));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write test file " + relative.toStdString());
    }
}

QByteArray TempProgramFolder::Read(const QString& relative) const {
    QFile file(File(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read test file " + relative.toStdString());
    }
    return file.readAll();
}

void TempProgramFolder::MakeFolder(const QString& relative) const {
    // A bare file name has the path ".", the program folder itself, which needs no making.
    if (!relative.isEmpty() && relative != QLatin1String(".")) {
        QDir(Path()).mkpath(relative);
    }
}

ScopedFileSizeLimit::ScopedFileSizeLimit(long long bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    previousSoft_ = static_cast<long long>(limit.rlim_cur);
    // SIGXFSZ ends the process by default; once ignored, the write fails with an error instead.
    // The hard limit stays as it is, since an unprivileged process could not raise it again.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(previousSoft_);
    // The limit goes back before the handler does, so no write meets the old handler under the
    // small limit.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler_);
}

QByteArray PngPicture(int side, Qt::GlobalColor colour) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void MakeFifo(const QString& path) {
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) {
        throw std::runtime_error("cannot make a named pipe " + path.toStdString());
    }
}

void MakeLink(const QString& target, const QString& link) {
    if (!QFile::link(target, link)) {
        throw std::runtime_error("cannot make a link " + link.toStdString());
    }
}

void MakeSparseFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) {
        throw std::runtime_error("cannot make a file of that size " + path.toStdString());
    }
}

void LimitMemoryToCurrentPlus(qint64 bytes) {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read /proc/self/statm");
    }
    // The first field of statm is the virtual size in pages: 5000 pages of 4096 bytes plus 1000000
    // give a limit of 21480000 bytes. The hard limit is lowered too.
    const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + bytes);
    if (::setrlimit(RLIMIT_AS, &limit) != 0) {
        throw std::runtime_error("cannot limit the address space");
    }
}

bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

bool ClickImage(THtmlViewer* viewer, const QString& source) {
    QTextDocument* document = viewer->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat() || format.toImageFormat().name() != source) {
                continue;
            }
            // The caret before and after the image spans it; its foot stands
            // on the line's base.
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            const QRect before = viewer->cursorRect(cursor);
            cursor.setPosition(fragment.position() + 1);
            const QRect after = viewer->cursorRect(cursor);
            // Carets at x 10 and 42 give x 26. Both rectangles are in viewport coordinates, so the
            // click goes to the viewport and not to the viewer.
            const QPoint middle((before.left() + after.left()) / 2, before.bottom() - 8);
            QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, middle);
            return true;
        }
    }
    return false;
}

QByteArray FakePeExecutable(const QDateTime& linkTime) {
    QByteArray pe(0x100, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    pe[0x3C] = char(0x80);  // where the PE header starts
    // The length is given because the signature contains zero bytes, at which a plain C string
    // would end.
    pe.replace(0x80, 4, QByteArray("PE\0\0", 4));
    const auto stamp = quint32(linkTime.toSecsSinceEpoch());
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: 0x12345678 puts 0x78 at 0x88 and 0x12 at 0x8B. The stamp follows the
        // 4-byte signature and two 2-byte fields.
        pe[0x88 + i] = char((stamp >> (8 * i)) & 0xFF);
    }
    return pe;
}
