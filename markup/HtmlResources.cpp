#include "markup/HtmlResources.h"

#include <QFileInfo>

namespace {

bool IsFile(const QString& path) {
    return QFileInfo(path).isFile();
}

// True when the text starts with a URL scheme ("http:", "mailto:", "c:"): a
// letter, then letters, digits, "+", "-" or ".", then a colon.
bool HasScheme(const QString& text) {
    if (text.isEmpty() || !text.at(0).isLetter()) {
        return false;
    }
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u':') {
            return true;
        }
        if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.')) {
            return false;
        }
    }
    return false;
}

// The source as a file beside the program, as a Windows program sees a
// relative name: backslashes separate folders.
QString RelativeFile(const QString& programFolder, const QString& source) {
    if (source.isEmpty() || HasScheme(source) || source.startsWith(u'/') ||
        source.startsWith(u'\\')) {
        return {};
    }
    QString relative = source;
    relative.replace(u'\\', u'/');
    return programFolder + relative;
}

}  // namespace

QString SourceAsWritten(const QUrl& address) {
    return QUrl::fromPercentEncoding(address.toEncoded());
}

QString StyleSheetFile(const QString& programFolder, const QString& reference) {
    return programFolder + QStringLiteral("styles/") + reference;
}

QString ImageName(const QString& source) {
    return source.mid(source.lastIndexOf(u'/') + 1);
}

QString ImageFile(const QString& programFolder, const QStringList& collections,
                  const QString& source) {
    const QString name = ImageName(source);
    if (!name.isEmpty()) {
        const QString smiles = programFolder + QStringLiteral("smiles/");
        for (const QString& collection : collections) {
            const QString path = smiles + collection + u'/' + name;
            if (IsFile(path)) {
                return path;
            }
        }
        const QString cached = programFolder + QStringLiteral("cache/") + name;
        if (IsFile(cached)) {
            return cached;
        }
    }
    const QString relative = RelativeFile(programFolder, source);
    return !relative.isEmpty() && IsFile(relative) ? relative : QString();
}

bool IsWebOrMailLink(const QUrl& link) {
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("ftp"), QStringLiteral("mailto")};
    return link.isValid() && schemes.contains(link.scheme(), Qt::CaseInsensitive);
}
