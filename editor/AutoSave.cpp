#include "editor/AutoSave.h"

#include "editor/MessageFile.h"

void TRepeatedFailure::Failed(const QString& text) {
    lastError_ = text;
    if (!failing_) {
        failing_ = true;
        if (report_) {
            report_(text);
        }
    }
}

void TRepeatedFailure::Succeeded() {
    failing_ = false;
    lastError_.clear();
}

bool TAutoSaver::Save(const QString& path, const QString& text) {
    try {
        WriteMessageFile(path, text);
    } catch (const AppError& e) {
        failure_.Failed(e.Text());
        return false;
    }
    failure_.Succeeded();
    return true;
}
