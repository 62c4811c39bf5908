#include "markup/PreviewRefresh.h"

#include <algorithm>

#include <QScrollBar>
#include <QTimer>

#include "app/LatestJobRunner.h"
#include "markup/Frm_Html.h"
#include "markup/PreviewDocument.h"

TPreviewRefresh::TPreviewRefresh(TFrmHtml& view, ErrorSink report, QObject* parent)
    : QObject(parent), view_(view), failure_(std::move(report)), retry_(new QTimer(this)) {
    view_.SetReadAsideFrom(kBackgroundFrom);
    view_.SetReadChangesAsideFrom(kChangesAsideFrom);
    retry_->setSingleShot(true);
    connect(retry_, &QTimer::timeout, this, GuardedSlot([this](auto&&...) { ShowWaiting(true); }));
}

TPreviewRefresh::~TPreviewRefresh() = default;

void TPreviewRefresh::Refresh(const QString& message, Builder build, double editAt) {
    const quint64 ticket = ++ticket_;
    editAt_ = editAt;
    if (message.size() >= kBackgroundFrom) {
        if (!builder_) {
            builder_ = std::make_unique<TLatestJobRunner>(
                [this](quint64 done, QString document, const QString& error) {
                    Guarded([&] { Show(done, document, error); });
                });
        }
        builder_->Run(ticket, [build = std::move(build), message] { return build(message); });
        return;
    }
    QString document;
    QString error;
    try {
        document = build(message);
    } catch (...) {
        error = CurrentExceptionText();
    }
    Show(ticket, document, error);
}

void TPreviewRefresh::Show(quint64 ticket, const QString& document, const QString& error,
                           bool mayWait) {
    if (ticket <= shownTicket_) {
        return;  // the view shows a newer text's document already
    }
    if (mayWait && error.isEmpty() && HoldBack(ticket, document)) {
        return;
    }
    if (ticket >= waitingTicket_) {
        waiting_.clear();  // what waits is as old or older
        waitingTicket_ = 0;
    }
    shownTicket_ = ticket;
    if (!error.isEmpty()) {
        ShowFailure(error);
        return;
    }
    const bool wasFailing = failure_.Failing();
    const int position = wasFailing ? scrollBeforeFailure_ : view_.VerticalScrollPosition();
    if (wasFailing) {
        failure_.Succeeded();
        emit FailureChanged();
    }
    // The view itself skips a document equal to the one it shows.
    view_.LoadDocument(document);
    view_.SetVerticalScrollPosition(position);
    // A document read aside is not laid out yet; it keeps the position.
    if (followEditing_ && editAt_ >= 0 && ticket == ticket_ && !view_.ReadingAside()) {
        FollowEdit(editAt_);
    }
}

// The page's parts stand in the order of the message's, so the share of the
// message before the edit is near the share of the page above what it became.
void TPreviewRefresh::FollowEdit(double share) {
    const QScrollBar* bar = view_.html_Viewer->verticalScrollBar();
    const int page = bar->pageStep();
    const int at = qRound(std::clamp(share, 0.0, 1.0) * (bar->maximum() + page));
    const int top = bar->value();
    // A line's room around the place, so that it is not on the very edge.
    const int margin = view_.html_Viewer->fontMetrics().height();
    if (at < top) {
        view_.SetVerticalScrollPosition(at - margin);
    } else if (at > top + page) {
        view_.SetVerticalScrollPosition(at - page + margin);
    }
}

// After a long document was read whole, the view lays it out a stretch at a
// time between events; patching it before that is done would lay out all of
// it at once and hold up the window for seconds. The newest document waits
// instead, for a limited time; while the view still reads one aside it waits
// for that, since a new one would only start again.
bool TPreviewRefresh::HoldBack(quint64 ticket, const QString& document) {
    const bool reading = view_.ReadingAside();
    if (document.size() < kBackgroundFrom || !(reading || view_.LayingOut())) {
        return false;
    }
    if (waitingTicket_ == 0 || reading) {
        waitingSince_.start();
    }
    if (waitingSince_.elapsed() >= kWaitLimit) {
        return false;
    }
    if (ticket > waitingTicket_) {
        waiting_ = document;
        waitingTicket_ = ticket;
    }
    retry_->start(kRetryInterval);
    return true;
}

void TPreviewRefresh::ShowWaiting(bool mayWait) {
    if (waitingTicket_ != 0) {
        // A copy: showing it clears what waits.
        const QString document = waiting_;
        Show(waitingTicket_, document, QString(), mayWait);
    }
}

void TPreviewRefresh::FlushPreview() {
    if (builder_) {
        builder_->Flush();
    }
    view_.FlushReadAside();
    ShowWaiting(false);
    view_.FlushReadAside();
}

void TPreviewRefresh::ShowFailure(const QString& text) {
    const bool changed = !failure_.Failing() || failure_.LastError() != text;
    if (!failure_.Failing()) {
        scrollBeforeFailure_ = view_.VerticalScrollPosition();
    }
    failure_.Failed(text);
    view_.LoadDocument(PreviewFailureNotice(text));
    if (changed) {
        emit FailureChanged();
    }
}
