#pragma once

#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "app/AppError.h"
#include "app/RepeatedFailure.h"

class QTimer;
class TFrmHtml;
class TLatestJobRunner;

// The live preview's refresh: makes each new text of the message into its
// preview document and shows that in the view, at the scroll position the
// view had; while it follows the editing, an edit that lands outside the part
// of the page in view scrolls the view just enough to bring it in. The view takes each document
// that is newer than the one it shows, never an older one. A long message's document is built on a
// thread of its own, so that typing never waits for it, and a long document waits while the view
// still lays out the one before. A document that cannot be built (a missing template) is reported
// once for the whole run of failures, and the view shows a short notice in its place until it can
// be built again.
class TPreviewRefresh : public QObject {
    Q_OBJECT
public:
    // Builds the preview document of a message; runs on any thread, and
    // raises AppError when the document cannot be built.
    using Builder = std::function<QString(const QString& message)>;

    // From this many characters the document is built in the background and
    // shown when it is ready; the view reads a document of that length that
    // it cannot patch in on a thread of its own.
    static constexpr qsizetype kBackgroundFrom = 512 * 1024;
    // From this many characters of the document, one that would take the
    // view long to read or patch in is read on that thread too.
    static constexpr qsizetype kChangesAsideFrom = 32 * 1024;
    // How long a long document may wait for the view to finish laying out
    // the one before, checked every kRetryInterval ms.
    static constexpr int kWaitLimit = 3000;
    static constexpr int kRetryInterval = 50;

    // Shows its documents in view, which outlives it; report receives the
    // text of each failure that starts a run of them.
    TPreviewRefresh(TFrmHtml& view, ErrorSink report, QObject* parent = nullptr);
    // Waits for a build under way; no document is shown any more.
    ~TPreviewRefresh() override;

    // The message now reads message; build makes its document. editAt is
    // where the edit lies in the message, as a share of its length from 0 to
    // 1; a negative one names no place, and the view keeps its position.
    void Refresh(const QString& message, Builder build, double editAt = -1);
    // Whether the view follows the editing (on at first).
    void SetFollowEditing(bool on) { followEditing_ = on; }
    bool FollowEditing() const { return followEditing_; }
    // Waits for the document being built or read in the background, if any,
    // and shows it, as well as one that waits for the view.
    void FlushPreview();

    // Whether the preview cannot be built, and why.
    const TRepeatedFailure& Failure() const { return failure_; }

signals:
    // The failure state, or the text of the failure, has changed.
    void FailureChanged();

private:
    void Show(quint64 ticket, const QString& document, const QString& error, bool mayWait = true);
    bool HoldBack(quint64 ticket, const QString& document);
    void ShowWaiting(bool mayWait);
    void ShowFailure(const QString& text);
    // Scrolls the view just enough to show the place at share of the page's
    // height, where the page's part in view does not hold it.
    void FollowEdit(double share);

    TFrmHtml& view_;
    TRepeatedFailure failure_;
    // Where the view was scrolled when the preview began to fail, to go back
    // to once it works again.
    int scrollBeforeFailure_ = 0;
    bool followEditing_ = true;
    double editAt_ = -1;       // of the latest text handed in
    quint64 ticket_ = 0;       // of the latest text handed in
    quint64 shownTicket_ = 0;  // of the text whose outcome the view shows
    // A long document held back while the view lays out the one before, with
    // its ticket, and since when it waits.
    QString waiting_;
    quint64 waitingTicket_ = 0;
    QElapsedTimer waitingSince_;
    QTimer* retry_ = nullptr;
    // Last, so that it goes first: no document arrives once the rest is going.
    std::unique_ptr<TLatestJobRunner> builder_;
};
