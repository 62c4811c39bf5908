#pragma once

#include <functional>
#include <memory>

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTextOption>
#include <QUrl>
#include <QVariant>

class QTextDocument;

// Which file a resource came from, as it was then.
struct TFileStamp {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    bool operator==(const TFileStamp& other) const {
        return path == other.path && modified == other.modified && size == other.size;
    }
    static TFileStamp Of(const QString& path);
};

// The resources a document asked for, by type and reference, and whether
// its style sheets style each element by itself alone.
struct TServedResources {
    QHash<QPair<int, QString>, TFileStamp> stamps;
    bool stylesLocal = true;
};

// Where a document read off the window's thread finds its style sheets and
// pictures: the same folders, limits and zoom as the preview frame, read
// afresh (the frame's cache belongs to the window's thread), pictures as
// QImage since QPixmap may be made on the window's thread only.
struct TAsideResources {
    QString programFolder;
    QStringList collections;
    int zoom = 100;

    // The resource, or the empty value of its kind that tells Qt there is
    // none (an invalid one would make it read the name from the working
    // folder); what was served is added to served.
    QVariant Read(int type, const QString& reference, TServedResources& served) const;
};

// The parent of a document being read off the window's thread: QTextDocument
// asks its parent's loadResource() for every style sheet and picture.
class TAsideResourceLoader : public QObject {
    Q_OBJECT
public:
    TAsideResourceLoader(TAsideResources resources, std::shared_ptr<TServedResources> served)
        : resources_(std::move(resources)), served_(std::move(served)) {}
    Q_INVOKABLE QVariant loadResource(int type, const QUrl& name);

private:
    TAsideResources resources_;
    std::shared_ptr<TServedResources> served_;
};

// What a document is read with, taken from the view's own document.
struct TDocumentSetup {
    QFont defaultFont;
    QString defaultStyleSheet;
    QTextOption defaultTextOption;
    qreal documentMargin = 4;
    QUrl baseUrl;
    // The width the view lays its document out in and how far down it will
    // show it. When the width is above zero the document is laid out at that
    // width down to there before it is handed on: the view lays it out again
    // when it takes it, but keeps the shaped text, which costs the most.
    qreal pageWidth = 0;
    qreal layoutTo = 0;
};

// A document read whole from html off the window's thread, then handed to
// the thread the application runs on.
struct TAsideDocument {
    QString html;
    std::unique_ptr<QObject> holder;  // the document's parent until the view takes it
    QTextDocument* document = nullptr;
    std::shared_ptr<TServedResources> served;
};

// Reads html into a new document as QTextDocument::setHtml does, asking
// resources for what it refers to; runs on any thread, and moves the result
// to the application's thread.
TAsideDocument ReadDocumentAside(const QString& html, const TDocumentSetup& setup,
                                 const TAsideResources& resources);
