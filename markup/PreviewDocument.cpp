#include "markup/PreviewDocument.h"

#include <optional>
#include <string>

#include <QSet>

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

namespace {

// Whether replacing codes can make a code appear that the text did not hold:
// a new ":name:" has to take a colon from a value, or hold a whole value
// within its name. longestName is set to the longest name's length.
bool ReplacingMakesNoCodes(const TNameValueList& smiles, qsizetype& longestName) {
    longestName = 0;
    qsizetype shortestValue = -1;
    for (const TNameValueList::Entry& smile : smiles.Entries()) {
        if (smile.value.contains(u':')) {
            return false;
        }
        longestName = qMax(longestName, smile.name.size());
        if (shortestValue < 0 || smile.value.size() < shortestValue) {
            shortestValue = smile.value.size();
        }
    }
    return longestName < shortestValue;
}

// Every text of at most longest characters that stands between two colons
// of text, case-folded.
QSet<QString> TextsBetweenColons(const QString& text, qsizetype longest) {
    QSet<QString> found;
    for (qsizetype open = text.indexOf(u':'); open >= 0; open = text.indexOf(u':', open + 1)) {
        for (qsizetype close = text.indexOf(u':', open + 1);
             close >= 0 && close - open - 1 <= longest; close = text.indexOf(u':', close + 1)) {
            found.insert(text.mid(open + 1, close - open - 1).toCaseFolded());
        }
    }
    return found;
}

}  // namespace

QString ReplaceSmileCodes(const QString& message, const TNameValueList& smiles) {
    // A pass over the whole message for every entry would cost each keystroke
    // a pass per smile of the forum's collection. Where no replacement can
    // make a new code, an entry whose code the message does not hold cannot
    // change it, and one pass finds which codes it holds.
    qsizetype longestName = 0;
    std::optional<QSet<QString>> held;
    if (smiles.Count() > 1 && ReplacingMakesNoCodes(smiles, longestName)) {
        held = TextsBetweenColons(message, longestName);
    }
    QString text = message;
    for (const TNameValueList::Entry& smile : smiles.Entries()) {
        if (!held || held->contains(smile.name.toCaseFolded())) {
            text.replace(u':' + smile.name + u':', smile.value, Qt::CaseInsensitive);
        }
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
