#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// A file as it was when it was looked at: its path, and while it is a regular
// file its modification time and size (size -1 when it is none). Two stamps
// of one path differ when the file was changed, replaced, made or removed in
// between, as far as the file system's times tell.
struct TFileStamp {
    QString path;
    QDateTime modified;
    qint64 size = -1;

    bool operator==(const TFileStamp& other) const {
        return path == other.path && modified == other.modified && size == other.size;
    }
    bool operator!=(const TFileStamp& other) const { return !(*this == other); }
    bool IsFile() const { return size >= 0; }

    static TFileStamp Of(const QString& path);
};
