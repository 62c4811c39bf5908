#include "markup/AsideReader.h"

#include <exception>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>
#include <QThread>

#include "app/FileIo.h"
#include "app/TextCodec.h"
#include "markup/HtmlNesting.h"
#include "markup/HtmlResources.h"
#include "markup/PageZoom.h"

namespace {

// The file's bytes when it is a file of at most limit bytes that can be read;
// an empty array otherwise, as a missing file.
QByteArray ReadLimited(const QString& path, qint64 limit) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() > limit) {
        return {};
    }
    try {
        return ReadFileBytes(path, limit);
    } catch (const std::exception&) {
        return {};
    }
}

QImage NoImage() {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

TFileStamp TFileStamp::Of(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        return TFileStamp{path, {}, -1};
    }
    return TFileStamp{path, info.lastModified(), info.size()};
}

QVariant TAsideResources::Read(int type, const QString& reference, TServedResources& served) const {
    if (type != QTextDocument::StyleSheetResource && type != QTextDocument::ImageResource) {
        return QByteArray();
    }
    const bool sheet = type == QTextDocument::StyleSheetResource;
    const QString path = sheet ? StyleSheetFile(programFolder, reference)
                               : ImageFile(programFolder, collections, reference);
    const QPair<int, QString> key{type, reference};
    if (!served.stamps.contains(key)) {
        served.stamps.insert(key, TFileStamp::Of(path));
    }
    if (sheet) {
        const QString css = DecodeText(ReadLimited(path, kStyleSheetLimit));
        if (!StyleSheetIsLocal(css)) {
            served.stylesLocal = false;
        }
        return zoom != 100 && !css.isEmpty() ? ZoomStyleSheet(css, zoom) : css;
    }
    const QImage image = QImage::fromData(ReadLimited(path, kPictureLimit));
    if (image.isNull()) {
        return NoImage();
    }
    if (zoom == 100) {
        return image;
    }
    return image.scaled(QSize(qMax(1, qRound(image.width() * zoom / 100.0)),
                              qMax(1, qRound(image.height() * zoom / 100.0))),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QVariant TAsideResourceLoader::loadResource(int type, const QUrl& name) {
    return resources_.Read(type, SourceAsWritten(name), *served_);
}

TAsideDocument ReadDocumentAside(const QString& html, const TDocumentSetup& setup,
                                 const TAsideResources& resources) {
    TAsideDocument read;
    read.html = html;
    read.served = std::make_shared<TServedResources>();
    read.holder = std::make_unique<TAsideResourceLoader>(resources, read.served);
    read.document = new QTextDocument(read.holder.get());
    read.document->setUndoRedoEnabled(false);
    read.document->setDefaultFont(setup.defaultFont);
    read.document->setDefaultStyleSheet(setup.defaultStyleSheet);
    read.document->setDefaultTextOption(setup.defaultTextOption);
    read.document->setDocumentMargin(setup.documentMargin);
    read.document->setBaseUrl(setup.baseUrl);
    read.document->setHtml(html);
    if (setup.pageWidth > 0) {
        read.document->setPageSize(QSizeF(setup.pageWidth, -1));
        read.document->documentLayout()->hitTest(QPointF(0, setup.layoutTo), Qt::FuzzyHit);
    }
    // Only the thread an object lives in may hand it on.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        read.holder->moveToThread(app->thread());
    }
    return read;
}
