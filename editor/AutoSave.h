#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "app/AppError.h"
#include "app/LatestJobRunner.h"
#include "app/RepeatedFailure.h"

// Keeps the auto-save copy of the message, reporting a failing write as
// TRepeatedFailure does. A short text is written at once; a long one, or any
// text while a long one is still being written, on a TLatestJobRunner, where
// a newer text waiting replaces an older one, and its outcome counts when the
// write is done. Every write replaces the file atomically, so the file always
// holds the text of the last write that completed, and a crash at any moment
// leaves it so. Outcomes count in the order of the texts: an older write's
// result never overrides a newer one's. What waits is written at destruction.
class TAutoSaver {
public:
    // From this many characters a text is written in the background.
    static constexpr qsizetype kBackgroundFrom = 32 * 1024;

    // report receives the text of each failure that starts a run; changed is
    // called whenever the outcome of a background write has come in.
    explicit TAutoSaver(ErrorSink report = ReportError, std::function<void()> changed = {});
    ~TAutoSaver();

    // Writes text to path as a message file. True when it was written at
    // once; false when that failed or the text went to the background.
    bool Save(const QString& path, const QString& text);
    // A write that could not even begin (error says why) counts as a failed one.
    void Refuse(const QString& error);
    // Waits for the background write, if any, and takes its outcome in.
    void Flush();

    bool Failing() const { return failure_.Failing(); }
    // The text of the latest failure; empty while writes succeed.
    const QString& LastError() const { return failure_.LastError(); }

private:
    void Outcome(quint64 ticket, const QString& error);

    TRepeatedFailure failure_;
    std::function<void()> changed_;
    quint64 lastTicket_ = 0;     // of the latest text handed in
    quint64 countedTicket_ = 0;  // of the latest outcome taken in
    std::unique_ptr<TLatestJobRunner> writer_;
};
