#pragma once

#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QString>

// Stops the run when a property of a reader does not hold, with the input
// and what was seen; libFuzzer keeps the input as a crash case.
[[noreturn]] inline void Broken(const char* what, const QByteArray& input, const QString& detail) {
    std::fprintf(stderr, "%s\ninput (%lld bytes): %s\ndetail: %s\n", what,
                 static_cast<long long>(input.size()), input.toHex().constData(),
                 detail.toUtf8().constData());
    std::abort();
}
