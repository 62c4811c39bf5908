/*
 * Latches on the first failure; report_ runs again only after Succeeded clears failing_.
 */
#include "app/RepeatedFailure.h"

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
