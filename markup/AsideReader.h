#pragma once

#include <functional>
#include <memory>

#include <QFont>
#include <QObject>
#include <QString>
#include <QTextOption>
#include <QUrl>
#include <QVariant>

#include "markup/DocumentPatcher.h"
#include "markup/PreviewResources.h"

class QTextDocument;
class TLatestJobRunner;

// The parent of a document being read off the window's thread: QTextDocument
// asks its parent's loadResource() for every style sheet and picture.
class TAsideResourceLoader : public QObject {
    Q_OBJECT
public:
    TAsideResourceLoader(TPreviewResources resources, std::shared_ptr<TServedResources> served)
        : resources_(std::move(resources)), served_(std::move(served)) {}
    Q_INVOKABLE QVariant loadResource(int type, const QUrl& name);

private:
    TPreviewResources resources_;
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
    // Where a view may patch it; found by TAsideReader on its thread too.
    TDocumentPatcher::Points points;
};

// Reads html into a new document as QTextDocument::setHtml does, asking
// resources (pictures as QImage) for what it refers to; runs on any thread,
// and moves the result to the application's thread.
TAsideDocument ReadDocumentAside(const QString& html, const TDocumentSetup& setup,
                                 const TPreviewResources& resources);

// Reads long documents whole on a thread of its own, one at a time: reading
// one takes seconds, which on the window's thread would freeze the window for
// all that time. A read started while another waits replaces it. Only the
// latest read may be taken: one started, or the view's document changed
// otherwise (Drop), makes every read before it stale.
class TAsideReader {
public:
    // Receives, on the thread that made the reader, the latest read once it
    // is done; the document goes with read unless its parent is changed.
    using Taken = std::function<void(TAsideDocument& read)>;
    // The latest read could not be done (it ran out of memory, say).
    using Failed = std::function<void()>;

    TAsideReader(Taken taken, Failed failed);
    // Waits for the read under way; nothing is taken any more.
    ~TAsideReader();
    TAsideReader(const TAsideReader&) = delete;
    TAsideReader& operator=(const TAsideReader&) = delete;

    void Start(const QString& html, const TDocumentSetup& setup, TPreviewResources resources);
    // The view's document has changed otherwise: no read under way may
    // replace it.
    void Drop();
    // Whether the latest read is under way.
    bool Reading() const { return reading_ != 0; }
    // Waits for the reads under way and hands on the latest at once.
    void Flush();

private:
    struct Ready;
    void Done(quint64 ticket, const QString& error);

    Taken taken_;
    Failed failed_;
    quint64 latest_ = 0;   // of the latest read started or dropped
    quint64 reading_ = 0;  // of the read under way, 0 when none
    std::shared_ptr<Ready> ready_;
    // Made at the first read; last, so that it stops before the rest goes.
    std::unique_ptr<TLatestJobRunner> runner_;
};
