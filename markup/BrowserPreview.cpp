#include "markup/BrowserPreview.h"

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

// The file address of path with every character but letters, digits, "-._~"
// and "/" percent-encoded: a colon, bracket or parenthesis of a folder's
// name would otherwise meet the converter's tag and smile rules.
QString EncodedFileAddress(const QString& path) {
    const QString absolute = path.startsWith(u'/') ? path : u'/' + path;
    return QStringLiteral("file://") +
           QString::fromLatin1(QUrl::toPercentEncoding(absolute, QByteArrayLiteral("/")));
}

const QString kImageOpen = QStringLiteral("[img]");
const QString kImageClose = QStringLiteral("[/img]");

// The picture name of a smile's markup "[img]NAME[/img]" when NAME is a bare
// file name; empty for any other markup.
QString BarePicture(const QString& markup) {
    if (markup.size() <= kImageOpen.size() + kImageClose.size() ||
        !markup.startsWith(kImageOpen, Qt::CaseInsensitive) ||
        !markup.endsWith(kImageClose, Qt::CaseInsensitive)) {
        return {};
    }
    const QString name =
        markup.mid(kImageOpen.size(), markup.size() - kImageOpen.size() - kImageClose.size());
    for (const QChar c : {u'/', u'\\', u':', u'['}) {
        if (name.contains(c)) {
            return {};
        }
    }
    return name;
}

}  // namespace

TNameValueList BrowserSmiles(const TNameValueList& smiles, const QString& pictureFolder) {
    TNameValueList result;
    for (const TNameValueList::Entry& smile : smiles.Entries()) {
        const QString picture = BarePicture(smile.value);
        result.Append(smile.name,
                      picture.isEmpty()
                          ? smile.value
                          : kImageOpen + EncodedFileAddress(pictureFolder + picture) + kImageClose);
    }
    return result;
}

QString WithBrowserPreviewPolicy(const QString& document) {
    QString result = document;
    result.insert(FirstElementAt(document),
                  QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"") +
                      kBrowserPreviewPolicy + QStringLiteral("\">\r\n"));
    return result;
}

void ShowInBrowser(const QString& programFolder, const QString& document,
                   const std::function<void(const QUrl&)>& open) {
    const QString path = programFolder + kBrowserPreviewFile;
    WriteBrowserPreview(path, WithBrowserPreviewPolicy(document));
    open(QUrl::fromLocalFile(path));
}
