/*
 * Carries errors from the throwing code to one replaceable, process-wide sink. Code throws
 * AppError, a catch block turns the current exception into text, and that text goes to whichever
 * sink is installed.
 */
#include "app/AppError.h"

#include <new>

#include <QDebug>

#include "app/FileBytes.h"

namespace {

// Built on first use, so reporting works even during static initialization.
ErrorSink& CurrentSink() {
    static ErrorSink sink = [](const QString& text) { qCritical().noquote() << text; };
    return sink;
}

}  // namespace

AppError::AppError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

void RaiseCannotOpenFile(const QString& path, const QString& reason) {
    throw AppError(
        QString::fromStdString(CannotOpenFileTextUtf8(path.toStdString(), reason.toStdString())));
}

void RaiseCannotCreateFile(const QString& path, const QString& reason) {
    throw AppError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

ErrorSink SetErrorSink(ErrorSink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

void ReportError(const QString& text) {
    // An empty sink is allowed and drops the text; calling it would throw std::bad_function_call.
    if (CurrentSink()) {
        CurrentSink()(text);
    }
}

QString CurrentExceptionText() {
    try {
        // Rethrowing with no exception in flight ends the program. The specific types must be
        // caught before std::exception, their base.
        throw;
    } catch (const AppError& e) {
        return e.Text();
    } catch (const std::bad_alloc&) {
        // The exception's own name means nothing to a user.
        return QStringLiteral("Not enough memory to complete the operation.");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void ReportCurrentException() noexcept {
    try {
        ReportError(CurrentExceptionText());
    } catch (...) {
        // A failing sink must not take the program down with it.
    }
}
