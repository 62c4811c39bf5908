/*
 * Stateless helpers that turn raw values into the strings and link of the About box. The library
 * search runs in two steps: a directory listing narrows the names by pattern, then each name is
 * cut to its version text and the highest one is kept. The mail link is percent-encoded piece by
 * piece before it becomes a URL.
 */
#include "app/AboutInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QVersionNumber>

namespace {

const QString kDbClientPrefix = QStringLiteral("libfbclient.so.");

}  // namespace

QString FormatBuildTime(const QDateTime& time, const QLocale& locale) {
    if (time.time() == QTime(0, 0)) {
        return locale.toString(time.date(), QLocale::ShortFormat);
    }
    // Formatting the date-time itself (not its QTime) keeps a time-zone field
    // of the format true to the value's own time zone.
    const QString format =
        locale.dateFormat(QLocale::ShortFormat) + u' ' + locale.timeFormat(QLocale::LongFormat);
    return locale.toString(time, format);
}

QString DbClientVersionFromFileName(const QString& fileName) {
    // A bare prefix with nothing after it counts as no version, and the folder search skips it.
    if (!fileName.startsWith(kDbClientPrefix) || fileName.size() == kDbClientPrefix.size()) {
        return {};
    }
    return fileName.mid(kDbClientPrefix.size());
}

std::optional<QString> FindDbClientVersion(const QString& folder) {
    const QStringList names = QDir(folder).entryList(
        {kDbClientPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    std::optional<QString> best;
    for (const QString& name : names) {
        const QString version = DbClientVersionFromFileName(name);
        if (version.isEmpty()) {
            continue;
        }
        // "libfbclient.so.3" is usually a link to "libfbclient.so.3.0.10":
        // the longer of two equal versions names the library more exactly.
        const int order = best ? QVersionNumber::compare(QVersionNumber::fromString(version),
                                                         QVersionNumber::fromString(*best))
                               : 1;
        if (order > 0 || (order == 0 && version.size() > best->size())) {
            best = version;
        }
    }
    return best;
}

QUrl SupportMailUrl(const QString& address, const QString& productName) {
    const QString recipient = kMakerName + QStringLiteral(" Support <") + address + u'>';
    // "@" stays literal while spaces and angle brackets become %20, %3C and %3E, so the strict
    // parse below meets only legal characters.
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(recipient, "@") +
                               "?Subject=" + QUrl::toPercentEncoding(productName);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QString CaptionWithValue(const QString& caption, const QString& value) {
    return caption + QStringLiteral(" : ") + value;
}
