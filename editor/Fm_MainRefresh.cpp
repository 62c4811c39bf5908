// The way from a change of the text to what it causes: the auto-save of the
// message and the refreshed preview, and how their failures are shown.
#include <QTextDocument>
#include <QTimer>

#include "app/AppError.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/MessageBuffer.h"
#include "editor/MessageKeeper.h"
#include "editor/StatusBar.h"
#include "markup/Frm_Html.h"
#include "markup/PreviewDocument.h"
#include "ui_Fm_Main.h"

void TFmMain::EOnChange() {
    // The text is read once for both steps.
    const QString text = ui_->memo_Main->Text();
    if (ui_->mnu_Opt_AutoSave->isChecked()) {
        message_->AutoSave(text);
    }
    RefreshPreview(text);
}

const QString& TFmMain::PreviewDocument() const {
    return FrmPreview_->Document();
}

void TFmMain::ShowPreviewState() {
    status_->ShowPreviewState(previewFailure_.Failing(), previewFailure_.LastError());
}

// The editor keeps working whatever the preview does: a document that cannot
// be built (a missing template) is reported once, and the preview shows a
// short notice in its place until it can be built again. A long message is
// converted on a thread of its own so that typing never waits for it; the
// view takes each document that is newer than the one it shows.
void TFmMain::RefreshPreview(const QString& text) {
    const quint64 ticket = ++previewTicket_;
    if (text.size() >= kBackgroundPreviewFrom) {
        if (!previewBuilder_) {
            previewBuilder_ = std::make_unique<TLatestJobRunner>(
                [this](quint64 done, QString document, const QString& error) {
                    Guarded([&] { ShowPreview(done, document, error); });
                });
        }
        previewBuilder_->Run(ticket, [build = dm_.PreviewBuilder(), text] { return build(text); });
        return;
    }
    QString document;
    QString error;
    try {
        document = dm_.BuildPreview(text);
    } catch (...) {
        error = CurrentExceptionText();
    }
    ShowPreview(ticket, document, error);
}

void TFmMain::ShowPreview(quint64 ticket, const QString& document, const QString& error,
                          bool mayWait) {
    if (ticket <= shownPreviewTicket_) {
        return;  // the view shows a newer text's document already
    }
    // After a long document was read whole, the view lays it out a stretch
    // at a time between events; patching it before that is done would lay
    // out all of it at once and hold up the window for seconds. The newest
    // document waits instead, for a limited time; while the view still reads
    // one aside it waits for that, since a new one would only start again.
    const bool reading = FrmPreview_->ReadingAside();
    if (mayWait && error.isEmpty() && document.size() >= kBackgroundPreviewFrom &&
        (reading || FrmPreview_->LayingOut())) {
        if (waitingPreviewTicket_ == 0 || reading) {
            waitingSince_.start();
        }
        if (waitingSince_.elapsed() < kPreviewWaitLimit) {
            if (ticket > waitingPreviewTicket_) {
                waitingPreview_ = document;
                waitingPreviewTicket_ = ticket;
            }
            if (!previewRetry_) {
                previewRetry_ = new QTimer(this);
                previewRetry_->setSingleShot(true);
                connect(previewRetry_, &QTimer::timeout, this,
                        GuardedSlot([this](auto&&...) { ShowWaitingPreview(); }));
            }
            previewRetry_->start(kPreviewRetryInterval);
            return;
        }
    }
    if (ticket >= waitingPreviewTicket_) {
        waitingPreview_.clear();  // what waits is as old or older
        waitingPreviewTicket_ = 0;
    }
    shownPreviewTicket_ = ticket;
    if (!error.isEmpty()) {
        ShowPreviewFailure(error);
        return;
    }
    const bool wasFailing = previewFailure_.Failing();
    previewFailure_.Succeeded();
    ShowPreviewState();
    const int position = wasFailing ? scrollBeforeFailure_ : FrmPreview_->VerticalScrollPosition();
    // The frame itself skips a document equal to the one it shows.
    FrmPreview_->LoadDocument(document);
    FrmPreview_->SetVerticalScrollPosition(position);
}

void TFmMain::ShowWaitingPreview() {
    if (waitingPreviewTicket_ != 0) {
        // A copy: showing it clears what waits.
        const QString document = waitingPreview_;
        ShowPreview(waitingPreviewTicket_, document, QString());
    }
}

void TFmMain::FlushPreview() {
    if (previewBuilder_) {
        previewBuilder_->Flush();
    }
    FrmPreview_->FlushReadAside();
    if (waitingPreviewTicket_ != 0) {
        const QString document = waitingPreview_;
        ShowPreview(waitingPreviewTicket_, document, QString(), false);
    }
    FrmPreview_->FlushReadAside();
}

void TFmMain::ShowPreviewFailure(const QString& text) {
    if (!previewFailure_.Failing()) {
        scrollBeforeFailure_ = FrmPreview_->VerticalScrollPosition();
    }
    previewFailure_.Failed(text);
    FrmPreview_->LoadDocument(PreviewFailureNotice(text));
    ShowPreviewState();
}

void TFmMain::ReportAfterThisEvent(const QString& text) {
    // Queued on the window: a report still pending when the window goes is
    // dropped with it.
    QTimer::singleShot(0, this, [text] { ReportError(text); });
}
