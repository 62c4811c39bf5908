/*
 * Reads html into a QTextDocument on a job runner's thread and passes the result back through a
 * list shared under a mutex. Start gives each read a ticket and queues a job that stores its
 * document in the list; Done, called with that ticket, takes the document out and hands it on only
 * if the ticket still equals latest_. latest_ and reading_ have no lock, so Start, Drop and Done
 * must run on one thread.
 */
#include "markup/AsideReader.h"

#include <mutex>
#include <utility>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QTextDocument>

#include "app/LatestJobRunner.h"
#include "markup/HtmlResources.h"

QVariant TAsideResourceLoader::loadResource(int type, const QUrl& name) {
    return resources_.Read(type, SourceAsWritten(name), *served_);
}

TAsideDocument ReadDocumentAside(const QString& html, const TDocumentSetup& setup,
                                 const TPreviewResources& resources) {
    TAsideDocument read;
    read.html = html;
    read.served = std::make_shared<TServedResources>();
    read.holder = std::make_unique<TAsideResourceLoader>(resources, read.served);
    read.document = new QTextDocument(read.holder.get());
    read.document->setUndoRedoEnabled(false);
    read.document->setDefaultFont(setup.defaultFont);
    // Takes effect only for html set afterwards, so it has to come before setHtml.
    read.document->setDefaultStyleSheet(setup.defaultStyleSheet);
    read.document->setDefaultTextOption(setup.defaultTextOption);
    read.document->setDocumentMargin(setup.documentMargin);
    read.document->setBaseUrl(setup.baseUrl);
    read.document->setHtml(html);
    if (setup.pageWidth > 0) {
        read.document->setPageSize(QSizeF(setup.pageWidth, -1));
        // The result is unused: the hit test makes the lazy layout proceed down to layoutTo.
        read.document->documentLayout()->hitTest(QPointF(0, setup.layoutTo), Qt::FuzzyHit);
    }
    // Only the thread an object lives in may hand it on.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // The document is the holder's child and moves with it.
        read.holder->moveToThread(app->thread());
    }
    return read;
}

// Documents read on the reader's thread, until the thread that made the
// reader takes them.
struct TAsideReader::Ready {
    struct Entry {
        quint64 ticket = 0;
        TAsideDocument read;
    };
    std::mutex mutex;
    std::vector<Entry> entries;
};

TAsideReader::TAsideReader(Taken taken, Failed failed)
    : taken_(std::move(taken)), failed_(std::move(failed)), ready_(std::make_shared<Ready>()) {}

TAsideReader::~TAsideReader() = default;

void TAsideReader::Start(const QString& html, const TDocumentSetup& setup,
                         TPreviewResources resources) {
    if (!runner_) {
        runner_ = std::make_unique<TLatestJobRunner>(
            [this](quint64 ticket, const QString&, const QString& error) { Done(ticket, error); });
    }
    const quint64 ticket = ++latest_;
    reading_ = ticket;
    // The job holds the list by shared pointer and does not touch the reader itself.
    runner_->Run(ticket, [ready = ready_, ticket, html, setup, resources = std::move(resources)] {
        TAsideDocument read = ReadDocumentAside(html, setup, resources);
        // Measured before the lock is taken, so that the mutex is held only for the push.
        read.points = TDocumentPatcher::Measure(read.document, html);
        const std::lock_guard<std::mutex> lock(ready->mutex);
        ready->entries.push_back({ticket, std::move(read)});
        return QString();
    });
}

// Stops no job, but leaves its ticket stale: with read 3 under way latest_ becomes 4, so Done(3)
// discards the document.
void TAsideReader::Drop() {
    ++latest_;
    reading_ = 0;
}

void TAsideReader::Flush() {
    if (runner_) {
        runner_->Flush();
    }
}

void TAsideReader::Done(quint64 ticket, const QString& error) {
    // A stale read's error is not reported; it falls through to the sweep below.
    if (!error.isEmpty() && ticket == latest_) {
        reading_ = 0;
        if (failed_) {
            failed_();
        }
        return;
    }
    // A newer read may be ready already; it waits for its own turn.
    std::vector<Ready::Entry> done;
    {
        const std::lock_guard<std::mutex> lock(ready_->mutex);
        auto& entries = ready_->entries;
        for (auto it = entries.begin(); it != entries.end();) {
            // With 3 and 4 both in the list, Done(3) removes 3 and leaves 4 for Done(4).
            if (it->ticket <= ticket) {
                done.push_back(std::move(*it));
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Ready::Entry& entry : done) {
        // Only the latest read may be taken: anything started or dropped
        // since made the others older than what the view shows.
        if (entry.ticket == ticket && ticket == latest_) {
            // Cleared before the callback, so that a Start made from within taken_ keeps its own
            // ticket in reading_.
            reading_ = 0;
            taken_(entry.read);
        }
        // The others' holders delete their documents here.
    }
}
