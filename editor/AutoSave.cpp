#include "editor/AutoSave.h"

#include "app/AppError.h"
#include "editor/MessageFile.h"

bool TAutoSaver::Save(const QString& path, const QString& text) {
    try {
        WriteMessageFile(path, text);
    } catch (const AppError& e) {
        lastError_ = e.Text();
        if (!failing_) {
            failing_ = true;
            ReportError(lastError_);
        }
        return false;
    }
    failing_ = false;
    lastError_.clear();
    return true;
}
