#pragma once

#include <QString>

// Keeps the auto-save copy of the message. A write that fails is reported
// once through the global error handling; while the cause lasts, further
// failures stay quiet (a read-only folder would otherwise put up an error
// box at every keystroke) until a write succeeds again.
class TAutoSaver {
public:
    // Writes text to path as a message file; true when it was written.
    bool Save(const QString& path, const QString& text);

    bool Failing() const { return failing_; }
    // The text of the latest failure; empty while writes succeed.
    const QString& LastError() const { return lastError_; }

private:
    bool failing_ = false;
    QString lastError_;
};
