#pragma once

#include <QString>

#include "app/AppError.h"

// Something done at every change of the message that can keep failing while
// its cause lasts (the auto-save write, the preview build). The first failure
// of such a run is reported; further ones stay quiet until it works again, so
// that a read-only folder or a missing template does not put up an error box
// at every keystroke.
class TRepeatedFailure {
public:
    // report receives the text of each failure that starts a run.
    explicit TRepeatedFailure(ErrorSink report = ReportError) : report_(std::move(report)) {}

    void Failed(const QString& text);
    void Succeeded();

    bool Failing() const { return failing_; }
    // The text of the latest failure; empty while it works.
    const QString& LastError() const { return lastError_; }

private:
    ErrorSink report_;
    bool failing_ = false;
    QString lastError_;
};

// Keeps the auto-save copy of the message, reporting a failing write as
// TRepeatedFailure does.
class TAutoSaver {
public:
    explicit TAutoSaver(ErrorSink report = ReportError) : failure_(std::move(report)) {}

    // Writes text to path as a message file; true when it was written.
    bool Save(const QString& path, const QString& text);

    bool Failing() const { return failure_.Failing(); }
    // The text of the latest failure; empty while writes succeed.
    const QString& LastError() const { return failure_.LastError(); }

private:
    TRepeatedFailure failure_;
};
