#include "markup/PreviewDocument.h"

#include <string>

#include "app/FileIo.h"
#include "app/TextCodec.h"
#include "markup/converter/U_Ib2Html.h"

QString WithCrLfLines(const QString& text) {
    QString result;
    result.reserve(text.size() + text.size() / 32 + 2);
    const qsizetype n = text.size();
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n') {
            continue;
        }
        result.append(QStringView(text).mid(lineStart, i - lineStart)).append(u"\r\n");
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            ++i;
        }
        lineStart = i + 1;
    }
    if (lineStart < n) {
        result.append(QStringView(text).mid(lineStart)).append(u"\r\n");
    }
    return result;
}

QString ReplaceSmileCodes(const QString& message, const TNameValueList& smiles) {
    QString text = message;
    for (const TNameValueList::Entry& smile : smiles.Entries()) {
        text.replace(u':' + smile.name + u':', smile.value, Qt::CaseInsensitive);
    }
    return text;
}

namespace {

// The document: the template text with the first "$$$" replaced by the
// converted message.
QString FillTemplate(QString document, const QString& message, const TNameValueList& smiles,
                     const QString& imageServerBase) {
    const QByteArray text = ReplaceSmileCodes(message, smiles).toUtf8();
    const QByteArray base = imageServerBase.toUtf8();
    const std::string html = Ib2Html(std::string_view(text.constData(), text.size()),
                                     std::string_view(base.constData(), base.size()));
    const qsizetype marker = document.indexOf(QLatin1String("$$$"));
    if (marker >= 0) {
        document.replace(marker, 3, QString::fromUtf8(html.data(), qsizetype(html.size())));
    }
    return document;
}

}  // namespace

QString BuildPreviewDocument(const QString& templatePath, const QString& message,
                             const TNameValueList& smiles, const QString& imageServerBase) {
    return FillTemplate(WithCrLfLines(ReadTextFile(templatePath)), message, smiles,
                        imageServerBase);
}

QString TPreviewTemplate::Text() {
    const TFileStamp now = TFileStamp::Of(path_);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!now.IsFile() || now != stamp_) {
        // Forgotten first: a template that cannot be read is read again next time.
        stamp_ = TFileStamp();
        text_.clear();
        text_ = WithCrLfLines(ReadTextFile(path_));
        stamp_ = now;
    }
    return text_;
}

QString BuildPreviewDocument(TPreviewTemplate& previewTemplate, const QString& message,
                             const TNameValueList& smiles, const QString& imageServerBase) {
    return FillTemplate(previewTemplate.Text(), message, smiles, imageServerBase);
}

void WriteBrowserPreview(const QString& path, const QString& document) {
    WriteFileAtomically(path, EncodeUtf16LeWithBom(WithCrLfLines(document)));
}

QString PreviewFailureNotice(const QString& reason) {
    return QStringLiteral(
               "<html><body><p><b>The preview cannot be shown.</b></p><p>%1</p>"
               "<p>It comes back as soon as it can be built again.</p></body></html>")
        .arg(reason.toHtmlEscaped());
}
