#include "markup/HtmlResources.h"

#include <QFileInfo>

namespace {

// folder + relative when, with ".." and links resolved, it names a regular
// file inside folder (or inside what folder itself links to); empty
// otherwise. The cheap look for a file comes first: most names looked up are
// in no folder at all.
QString FileInside(const QString& folder, const QString& relative) {
    const QString path = folder + relative;
    const QFileInfo info(path);
    if (relative.isEmpty() || !info.isFile()) {
        return {};
    }
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString resolved = info.canonicalFilePath();
    if (root.isEmpty() || !resolved.startsWith(root + u'/')) {
        return {};
    }
    return path;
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

// The source as a file inside the program folder, as a Windows program sees
// a relative name: backslashes separate folders.
QString RelativeFile(const QString& programFolder, const QString& source) {
    if (source.isEmpty() || HasScheme(source) || source.startsWith(u'/') ||
        source.startsWith(u'\\')) {
        return {};
    }
    QString relative = source;
    relative.replace(u'\\', u'/');
    return FileInside(programFolder, relative);
}

}  // namespace

QString SourceAsWritten(const QUrl& address) {
    return QUrl::fromPercentEncoding(address.toEncoded());
}

QString StyleSheetFile(const QString& programFolder, const QString& reference) {
    return FileInside(programFolder + QStringLiteral("styles/"), reference);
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
            const QString path = FileInside(smiles + collection + u'/', name);
            if (!path.isEmpty()) {
                return path;
            }
        }
        const QString cached = FileInside(programFolder + QStringLiteral("cache/"), name);
        if (!cached.isEmpty()) {
            return cached;
        }
    }
    return RelativeFile(programFolder, source);
}

bool IsWebOrMailLink(const QUrl& link) {
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("ftp"), QStringLiteral("mailto")};
    return link.isValid() && schemes.contains(link.scheme(), Qt::CaseInsensitive);
}
