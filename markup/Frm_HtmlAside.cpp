// Reading a long document on a thread of its own, and the view taking the
// finished document in.
#include <mutex>
#include <utility>
#include <vector>

#include <QScrollBar>
#include <QTextDocument>

#include "app/LatestJobRunner.h"
#include "markup/AsideReader.h"
#include "markup/DocumentPatcher.h"
#include "markup/Frm_Html.h"
#include "markup/HtmlViewer.h"

// Documents read on the reader's thread, until the window's thread takes them.
struct TFrmHtml::AsideReads {
    struct Read {
        quint64 ticket = 0;
        TAsideDocument read;
        TDocumentPatcher::Points points;  // where the view may patch it, found there too
    };
    std::mutex mutex;
    std::vector<Read> ready;
};

// Reading a long document whole takes seconds; on the window's thread it would
// freeze the window for all that time. The reader's thread reads it into a
// document of its own, which the view then takes in an instant and lays out a
// stretch at a time between events.
void TFrmHtml::ReadAside(const QString& html) {
    if (!reader_) {
        asideReads_ = std::make_shared<AsideReads>();
        reader_ = std::make_unique<TLatestJobRunner>(
            [this](quint64 ticket, const QString&, const QString& error) {
                if (!error.isEmpty() && ticket == readTicket_) {
                    LoadInFull(document_);  // what cannot be read aside is read here
                    return;
                }
                TakeReadAside(ticket);
            });
    }
    const QTextDocument* shown = html_Viewer->document();
    TDocumentSetup setup{shown->defaultFont(), shown->defaultStyleSheet(),
                         shown->defaultTextOption(), shown->documentMargin(), shown->baseUrl()};
    TAsideResources resources{baseFolder_, collections_, zoom_};
    const quint64 ticket = ++readTicket_;
    readingTicket_ = ticket;
    reader_->Run(ticket, [reads = asideReads_, ticket, html, setup, resources] {
        TAsideDocument read = ReadDocumentAside(html, setup, resources);
        TDocumentPatcher::Points points = TDocumentPatcher::Measure(read.document, html);
        const std::lock_guard<std::mutex> lock(reads->mutex);
        reads->ready.push_back({ticket, std::move(read), std::move(points)});
        return QString();
    });
}

void TFrmHtml::FlushReadAside() {
    if (reader_) {
        reader_->Flush();
    }
}

void TFrmHtml::TakeReadAside(quint64 ticket) {
    // A newer read may be ready already; it waits for its own turn.
    std::vector<AsideReads::Read> ready;
    {
        const std::lock_guard<std::mutex> lock(asideReads_->mutex);
        auto& waiting = asideReads_->ready;
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (it->ticket <= ticket) {
                ready.push_back(std::move(*it));
                it = waiting.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& [readTicket, read, points] : ready) {
        // Only the latest read may show: anything loaded or patched since
        // made the others older than what the view shows.
        if (readTicket != ticket || ticket != readTicket_) {
            continue;  // its holder deletes the document
        }
        readingTicket_ = 0;
        // From now on the document asks the view for resources, as the
        // view's own document does.
        read.document->setParent(html_Viewer);
        ShowDocument(read.document);
        served_ = read.served->stamps;
        stylesLocal_ = read.served->stylesLocal;
        patcher_->Take(std::move(points));
        if (zoomShare_ >= 0) {
            // The range the view estimates for a page it lays out a stretch at
            // a time: the exact height would mean laying out all of it now.
            QScrollBar* bar = html_Viewer->verticalScrollBar();
            bar->setValue(qRound(zoomShare_ * bar->maximum()));
            zoomShare_ = -1;
        }
    }
}

// The view shows document in place of the one it shows, at the same scroll
// position; the document it replaces goes if it was one of ours.
void TFrmHtml::ShowDocument(QTextDocument* document) {
    const int position = VerticalScrollPosition();
    // As in LoadInFull: the bar stays as it is while the document changes.
    const Qt::ScrollBarPolicy policy = html_Viewer->verticalScrollBarPolicy();
    html_Viewer->setVerticalScrollBarPolicy(
        html_Viewer->verticalScrollBar()->isVisibleTo(html_Viewer) ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAlwaysOff);
    QTextDocument* previous = ownDocument_;
    // The view deletes a document it made itself; one of ours it leaves.
    html_Viewer->setDocument(document);
    ownDocument_ = document;
    delete previous;
    html_Viewer->setVerticalScrollBarPolicy(policy);
    SetVerticalScrollPosition(position);
}
