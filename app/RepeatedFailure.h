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
