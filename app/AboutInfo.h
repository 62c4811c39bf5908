#pragma once

#include <optional>

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QUrl>

// The texts of the About box that need no widget.

// The maker's name as the About box writes it, in its link and in the
// recipient of the support mail.
inline const QString kMakerName = QStringLiteral("Ostrafell");

// A build time as the user reads dates and times: the locale's short date and
// long time format, only the date when the time is exactly midnight. The
// date-time is written in its own time zone, without conversion.
QString FormatBuildTime(const QDateTime& time, const QLocale& locale = QLocale::system());

// The version a database client library carries in its file name:
// "libfbclient.so.3.0.10" gives "3.0.10". Empty for any other name.
QString DbClientVersionFromFileName(const QString& fileName);

// The version of the database client library lying in folder (a file named
// "libfbclient.so." followed by a version; of several, the highest version).
// Nothing when there is none.
std::optional<QString> FindDbClientVersion(const QString& folder);

// The support mail link: "mailto:", the recipient written as
// "<maker> Support <address>", and "?Subject=" with the product name, every
// part percent-encoded as a URL needs it.
QUrl SupportMailUrl(const QString& address, const QString& productName);

// "caption : value", the way the About box writes its composite lines.
QString CaptionWithValue(const QString& caption, const QString& value);
