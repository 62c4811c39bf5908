#pragma once

#include <optional>
#include <stdexcept>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "app/TellTail.h"

// Sets an environment variable (or removes it, given nullopt) while the
// object lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QByteArray>& value)
        : name_(name),
          previous_(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                    : std::nullopt) {
        Set(value);
    }
    ~ScopedEnv() { Set(previous_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const std::optional<QByteArray>& value) {
        if (value) {
            qputenv(name_, *value);
        } else {
            qunsetenv(name_);
        }
    }
    const char* name_;
    std::optional<QByteArray> previous_;
};

// A temporary folder that plays the user's runtime folder while it lives.
class TempRuntimeFolder {
public:
    TempRuntimeFolder() : env_("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path())) {
        if (!dir_.isValid()) {
            throw std::runtime_error("cannot create a temporary folder");
        }
    }
    QString Path() const { return dir_.path(); }
    QString File(const QString& name) const { return dir_.path() + u'/' + name; }
    // The instance record of the editor's guard, empty when there is none.
    QByteArray Record() const {
        QFile file(File(kQuilloraMapFileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    ScopedEnv env_;
};

inline quint32 RecordField(const QByteArray& record, int offset) {
    return qFromLittleEndian<quint32>(record.constData() + offset);
}

// A text field of the record up to its NUL.
inline QByteArray RecordText(const QByteArray& record, int offset) {
    return QByteArray(record.constData() + offset);
}
