#include "markup/BrowserPreview.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "markup/PreviewDocument.h"

namespace {

// Where the document's first element starts: past blanks, a byte-order mark,
// comments, a document type and processing instructions. A meta element
// before a document type would switch the browser to quirks mode.
qsizetype FirstElementAt(const QString& document) {
    qsizetype at = 0;
    for (;;) {
        while (at < document.size() &&
               (document[at].isSpace() || document[at] == QChar(QChar::ByteOrderMark))) {
            ++at;
        }
        const QStringView rest = QStringView(document).mid(at);
        qsizetype end = -1;
        if (rest.startsWith(u"<!--")) {
            end = document.indexOf(QLatin1String("-->"), at + 4);
            end = end < 0 ? -1 : end + 3;
        } else if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            end = document.indexOf(u'>', at + 2);
            end = end < 0 ? -1 : end + 1;
        } else {
            return at;
        }
        if (end < 0) {
            return at;
        }
        at = end;
    }
}

}  // namespace

QString WithBrowserPreviewPolicy(const QString& document) {
    QString result = document;
    result.insert(FirstElementAt(document),
                  QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"") +
                      kBrowserPreviewPolicy + QStringLiteral("\">\r\n"));
    return result;
}

void ShowInBrowser(const QString& programFolder, const QString& document,
                   const std::function<void(const QUrl&)>& open) {
    ShowInBrowser(programFolder, programFolder + kBrowserPreviewFile, document, open);
}

void ShowInBrowser(const QString& dataFolder, const QString& previewFile, const QString& document,
                   const std::function<void(const QUrl&)>& open) {
    QString page = document;
    if (QDir::cleanPath(QFileInfo(previewFile).absolutePath()) !=
        QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath())) {
        const QString base = QUrl::fromLocalFile(dataFolder).toString(QUrl::FullyEncoded);
        page.insert(FirstElementAt(page), QStringLiteral("<base href=\"") + base.toHtmlEscaped() +
                                              QStringLiteral("\">\r\n"));
    }
    // The policy goes in front of the base, still the document's first element.
    page = WithBrowserPreviewPolicy(page);
    WriteBrowserPreview(previewFile, page);
    open(QUrl::fromLocalFile(previewFile));
}
