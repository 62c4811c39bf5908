/*
 * Turns the references in a document into style sheet text and pictures at the page's zoom. Read
 * finds the file, gets its content at normal size through Content, which keeps decoded files by
 * stamp, and scales the result last, so a new zoom needs no file read again. Along the way it
 * notes in the caller's TServedResources what each reference led to; StillServes later checks
 * those notes against the disk.
 */
#include "markup/PreviewResources.h"

#include <exception>
#include <utility>

#include <QImage>
#include <QPixmap>
#include <QTextDocument>

#include "app/FileIo.h"
#include "app/TextCodec.h"
#include "markup/HtmlNesting.h"
#include "markup/HtmlResources.h"
#include "markup/MissingPicture.h"
#include "markup/PageZoom.h"

namespace {

qint64 LimitOf(int type) {
    return type == QTextDocument::StyleSheetResource ? kStyleSheetLimit : kPictureLimit;
}

// Each side is at least one pixel, since a picture scaled to an empty size comes out null: 3 by 1
// at 40 percent gives 1.2 and 0.4, rounded to 1 and 0, and so becomes 1 by 1.
template <typename Picture>
Picture Zoomed(const Picture& picture, int zoom) {
    return picture.scaled(QSize(qMax(1, qRound(picture.width() * zoom / 100.0)),
                                qMax(1, qRound(picture.height() * zoom / 100.0))),
                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

TPreviewResources::TPreviewResources(QString programFolder, QStringList collections, int zoom,
                                     Pictures pictures)
    : programFolder_(std::move(programFolder)),
      collections_(std::move(collections)),
      zoom_(zoom),
      pictures_(pictures) {}

// Built from the settings alone rather than copied, because files_ has no lock and may hold
// pixmaps, which must stay on the window's thread.
TPreviewResources TPreviewResources::ForAnyThread() const {
    return TPreviewResources(programFolder_, collections_, zoom_, Pictures::kImages);
}

QString TPreviewResources::File(int type, const QString& reference) const {
    return type == QTextDocument::StyleSheetResource
               ? StyleSheetFile(programFolder_, reference)
               : ImageFile(programFolder_, collections_, reference);
}

QVariant TPreviewResources::Read(int type, const QString& reference,
                                 TServedResources& served) const {
    if (type != QTextDocument::StyleSheetResource && type != QTextDocument::ImageResource) {
        return Missing(type, pictures_, zoom_);
    }
    const QString path = File(type, reference);
    // The first stamp of a reference stays: a file that changes later, even
    // while the document is being read, shows at the next comparison.
    const QPair<int, QString> key{type, reference};
    // A reference that names no file is noted as well, so that StillServes can tell when one
    // appears.
    if (!served.stamps.contains(key)) {
        served.stamps.insert(key, TFileStamp::Of(path));
    }
    const QVariant content = path.isEmpty() ? QVariant() : Content(type, path);
    if (type == QTextDocument::StyleSheetResource) {
        const QString css = content.toString();
        // Judged on the unscaled text; one sheet that is not local is enough, and nothing here
        // sets the flag back to true.
        if (!StyleSheetIsLocal(css)) {
            served.stylesLocal = false;
        }
        return zoom_ != 100 && !css.isEmpty() ? ZoomStyleSheet(css, zoom_) : css;
    }
    if (!content.isValid()) {
        return Missing(type, pictures_, zoom_);
    }
    if (zoom_ == 100) {
        return content;
    }
    // The type asked for has to match what Decode stored, and both go by pictures_; a mismatch
    // would yield an empty picture.
    return pictures_ == Pictures::kPixmaps ? QVariant(Zoomed(content.value<QPixmap>(), zoom_))
                                           : QVariant(Zoomed(content.value<QImage>(), zoom_));
}

// Each reference is resolved anew instead of keeping its path, so a picture that now turns up in
// another collection's folder is compared too.
bool TPreviewResources::StillServes(const TServedResources& served) const {
    for (auto it = served.stamps.cbegin(); it != served.stamps.cend(); ++it) {
        if (TFileStamp::Of(File(it.key().first, it.key().second)) != it.value()) {
            return false;
        }
    }
    return true;
}

QVariant TPreviewResources::Missing(int type, Pictures pictures, int zoom) {
    if (type == QTextDocument::StyleSheetResource) {
        return QString();
    }
    if (type != QTextDocument::ImageResource) {
        return QByteArray();
    }
    if (pictures == Pictures::kImages) {
        return MissingPicture(zoom);
    }
    // Only the mark at normal size is kept below; another zoom makes a new one at each call.
    if (zoom != 100) {
        return QPixmap::fromImage(MissingPicture(zoom));
    }
    // Made once: a missing picture is asked for at every reading.
    static const QPixmap pixmap = QPixmap::fromImage(MissingPicture());
    return pixmap;
}

// The stamp is taken before the bytes are read: if the file changes in between, the entry carries
// the older stamp and the next call reads the file again.
QVariant TPreviewResources::Content(int type, const QString& path) const {
    const QPair<int, QString> key{type, path};
    const TFileStamp stamp = TFileStamp::Of(path);
    if (!stamp.IsFile() || stamp.size > LimitOf(type)) {
        files_.remove(key);
        return {};
    }
    const auto known = files_.constFind(key);
    if (known != files_.constEnd() && known->stamp == stamp) {
        return known->content;
    }
    QVariant content;
    try {
        // The limit is passed on too, as the file may have grown since its stamp was taken.
        content = Decode(type, ReadFileBytes(path, LimitOf(type)));
    } catch (const std::exception&) {
        // An unreadable file is a missing one: the page goes without it; so
        // is one that does not fit in memory.
        files_.remove(key);
        return {};
    }
    // Bytes that are no picture are kept as an invalid value, so they are not decoded again until
    // the stamp changes.
    files_.insert(key, ReadFile{stamp, content});
    return content;
}

QVariant TPreviewResources::Decode(int type, const QByteArray& bytes) const {
    if (type == QTextDocument::StyleSheetResource) {
        return DecodeText(bytes);
    }
    if (pictures_ == Pictures::kPixmaps) {
        QPixmap pixmap;
        return pixmap.loadFromData(bytes) ? QVariant(pixmap) : QVariant();
    }
    const QImage image = QImage::fromData(bytes);
    return image.isNull() ? QVariant() : QVariant(image);
}
