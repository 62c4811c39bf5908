#include "app/ProgramArguments.h"

#include <QCoreApplication>

namespace {

QStringList& Stored() {
    static QStringList arguments;
    return arguments;
}

}  // namespace

QStringList ProgramArguments() {
    if (Stored().isEmpty() && QCoreApplication::instance() != nullptr) {
        return QCoreApplication::arguments();
    }
    return Stored();
}

void SetProgramArguments(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    Stored() = arguments;
}
