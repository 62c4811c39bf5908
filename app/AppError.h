#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include <QString>

// An error whose text is meant for the user, e.g.
// Cannot open file "/path/x.txt". No such file or directory
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& text);
    QString Text() const { return text_; }

private:
    QString text_;
};

[[noreturn]] void RaiseCannotOpenFile(const QString& path, const QString& reason);
[[noreturn]] void RaiseCannotCreateFile(const QString& path, const QString& reason);

// Where reported errors go. The GUI installs an error box; tests install a
// recorder. Returns the sink that was installed before.
using ErrorSink = std::function<void(const QString& text)>;
ErrorSink SetErrorSink(ErrorSink sink);

// Hands the text to the current sink.
void ReportError(const QString& text);

// The user-facing text of the exception being handled: an AppError's own
// text, "Not enough memory to complete the operation." for a failed
// allocation. Call only inside a catch block.
QString CurrentExceptionText();

// Reports the exception being handled; call only inside a catch block.
void ReportCurrentException() noexcept;

// Runs f and reports whatever it throws, so that no exception leaves a
// handler. Returns true when f finished without an error.
template <typename F>
bool Guarded(F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

// Wraps a handler for connecting to a signal: the returned callable runs it
// through Guarded, so an error ends only the handler.
template <typename F>
auto GuardedSlot(F f) {
    return [f = std::move(f)](auto&&... args) mutable {
        Guarded([&] { f(std::forward<decltype(args)>(args)...); });
    };
}
