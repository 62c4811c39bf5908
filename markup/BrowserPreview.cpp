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

// The file address of path with every character but letters, digits, "-._~"
// and "/" percent-encoded: a colon, bracket or parenthesis of a folder's
// name would otherwise meet the converter's tag and smile rules.
QString EncodedFileAddress(const QString& path) {
    const QString absolute = path.startsWith(u'/') ? path : u'/' + path;
    return QStringLiteral("file://") +
           QString::fromLatin1(QUrl::toPercentEncoding(absolute, QByteArrayLiteral("/")));
}

// The elements WithoutNavigation renames, and the prefix of their new names.
const QLatin1String kNavigatingElements[] = {QLatin1String("meta"), QLatin1String("base"),
                                             QLatin1String("form")};
const QString kInertPrefix = QStringLiteral("x-");

// What ends a tag's name: the white space of an HTML reader (a CR is read as
// a line feed), "/" and ">".
bool EndsTagName(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'/' ||
           c == u'>';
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

QString WithoutNavigation(const QString& document) {
    QString result;
    qsizetype copied = 0;
    for (qsizetype at = document.indexOf(u'<'); at >= 0; at = document.indexOf(u'<', at + 1)) {
        qsizetype name = at + 1;
        if (name < document.size() && document[name] == u'/') {
            ++name;
        }
        // Each of the names has four letters: no longer a look than that, so
        // that a run of "<" costs no more than its length.
        const qsizetype end = name + 4;
        if (end > document.size() || (end < document.size() && !EndsTagName(document[end]))) {
            continue;
        }
        const QStringView tag = QStringView(document).mid(name, 4);
        for (const QLatin1String element : kNavigatingElements) {
            if (tag.compare(element, Qt::CaseInsensitive) == 0) {
                result.append(QStringView(document).mid(copied, name - copied))
                    .append(kInertPrefix);
                copied = name;
                break;
            }
        }
    }
    if (copied == 0) {
        return document;
    }
    return result.append(QStringView(document).mid(copied));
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
    ShowInBrowser(programFolder, programFolder + kBrowserPreviewFile, document, open);
}

void ShowInBrowser(const QString& dataFolder, const QString& previewFile, const QString& document,
                   const std::function<void(const QUrl&)>& open) {
    QString page = WithoutNavigation(document);
    if (QDir::cleanPath(QFileInfo(previewFile).absolutePath()) !=
        QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath())) {
        const QString base = QUrl::fromLocalFile(dataFolder).toString(QUrl::FullyEncoded);
        page.insert(FirstElementAt(page), QStringLiteral("<base href=\"") + base.toHtmlEscaped() +
                                              QStringLiteral("\">\r\n"));
    }
    // The message's own base elements are inert by now; this one is ours. The
    // policy goes in front of it, still the document's first element.
    page = WithBrowserPreviewPolicy(page);
    WriteBrowserPreview(previewFile, page);
    open(QUrl::fromLocalFile(previewFile));
}
