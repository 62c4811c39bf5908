#include "app/AppError.h"

#include <QDebug>

namespace {

ErrorSink& CurrentSink() {
    static ErrorSink sink = [](const QString& text) { qCritical().noquote() << text; };
    return sink;
}

}  // namespace

AppError::AppError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

void RaiseCannotOpenFile(const QString& path, const QString& reason) {
    throw AppError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

void RaiseCannotCreateFile(const QString& path, const QString& reason) {
    throw AppError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

ErrorSink SetErrorSink(ErrorSink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

void ReportError(const QString& text) {
    if (CurrentSink()) {
        CurrentSink()(text);
    }
}

void ReportCurrentException() noexcept {
    try {
        try {
            throw;
        } catch (const AppError& e) {
            ReportError(e.Text());
        } catch (const std::exception& e) {
            ReportError(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ReportError(QStringLiteral("Unknown error"));
        }
    } catch (...) {
        // A failing sink must not take the program down with it.
    }
}
