#include <algorithm>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "app/AppError.h"
#include "app/FileIo.h"
#include "markup/BrowserPreview.h"
#include "markup/HtmlResources.h"
#include "markup/PreviewDocument.h"
#include "tools/fidelity/Chromium.h"
#include "tools/fidelity/Renderings.h"

// The measuring script is a resource of this static library, which only
// this call links in.
static void InitFidelityResources() {
    Q_INIT_RESOURCE(fidelity);
}

namespace {

constexpr int kBrowserTimeout = 240000;  // ms; a start takes seconds on a busy machine
// Virtual time the pages get to load their pictures; files load at once.
const QString kVirtualTimeBudget = QStringLiteral("--virtual-time-budget=5000");
const QString kMeasureScript = QStringLiteral(":/fidelity/Measure.js");

// What an HTML attribute value stands for: the few entities a converted
// message puts into addresses.
QString Unescaped(QString value) {
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9a-fA-F]+);"));
    QRegularExpressionMatch match;
    qsizetype from = 0;
    while ((match = numeric.match(value, from)).hasMatch()) {
        bool ok = false;
        const uint code = match.captured(2).toUInt(&ok, match.captured(1).isEmpty() ? 10 : 16);
        const QString character =
            ok ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1) : match.captured(0);
        value.replace(match.capturedStart(), match.capturedLength(), character);
        from = match.capturedStart() + character.size();
    }
    value.replace(QLatin1String("&quot;"), QLatin1String("\""));
    value.replace(QLatin1String("&lt;"), QLatin1String("<"));
    value.replace(QLatin1String("&gt;"), QLatin1String(">"));
    value.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return value;
}

bool IsWebAddress(const QString& reference) {
    static const QRegularExpression web(QStringLiteral("^(https?|ftp)://"),
                                        QRegularExpression::CaseInsensitiveOption);
    return web.match(reference).hasMatch();
}

// The browser's copy of a document: every picture and style sheet reference
// names the file the preview frame shows for it. One the frame finds nothing
// for names a file that is not there, but a web address stays, which the
// browser, cut off from the network, misses as well. Each reference put in
// is noted in written with the one the document wrote.
QString BrowserCopy(const QString& document, const QString& programFolder,
                    const QStringList& collections, const QString& nowhere,
                    QHash<QString, QString>& written) {
    static const QRegularExpression tag(QStringLiteral("<(img|link)\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression source(
        QStringLiteral("(\\s(src|href)\\s*=\\s*)(\"[^\"]*\"|'[^']*'|[^\\s\"'>]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString copy;
    qsizetype done = 0;
    for (auto tags = tag.globalMatch(document); tags.hasNext();) {
        const QRegularExpressionMatch t = tags.next();
        const bool image = t.captured(1).compare(QLatin1String("img"), Qt::CaseInsensitive) == 0;
        const QString attribute = image ? QStringLiteral("src") : QStringLiteral("href");
        QString element = t.captured(0);
        const QRegularExpressionMatch s = source.match(element);
        if (s.hasMatch() && s.captured(2).compare(attribute, Qt::CaseInsensitive) == 0) {
            QString value = s.captured(3);
            if (value.startsWith(u'"') || value.startsWith(u'\'')) {
                value = value.mid(1, value.size() - 2);
            }
            const QString reference = Unescaped(value);
            const QString file = image ? ImageFile(programFolder, collections, reference)
                                       : StyleSheetFile(programFolder, reference);
            QString target;
            if (!file.isEmpty()) {
                target = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
            } else if (IsWebAddress(reference)) {
                target = QUrl(reference).toString(QUrl::FullyEncoded);
            } else {
                target = QUrl::fromLocalFile(nowhere + ImageName(reference))
                             .toString(QUrl::FullyEncoded);
            }
            written.insert(target, reference);
            element.replace(s.capturedStart(3), s.capturedLength(3), u'"' + target + u'"');
        }
        copy += QStringView(document).mid(done, t.capturedStart() - done);
        copy += element;
        done = t.capturedEnd();
    }
    copy += QStringView(document).mid(done);
    return copy;
}

QString FrameId(qsizetype index) {
    return QStringLiteral("page%1").arg(index);
}

// The page that holds every document in a frame of its own, one under the
// other, with the script that measures them all once they have loaded.
QByteArray FramesPage(const QList<int>& heights, int width) {
    QString page = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
        "body { margin: 0; } iframe { display: block; border: 0; }"
        "</style></head><body>\n");
    for (qsizetype i = 0; i < heights.size(); ++i) {
        page += QStringLiteral(
                    "<iframe id=\"%1\" src=\"%1.html\" width=\"%2\" height=\"%3\" "
                    "scrolling=\"no\"></iframe>\n")
                    .arg(FrameId(i))
                    .arg(width)
                    .arg(heights[i]);
    }
    InitFidelityResources();
    QFile script(kMeasureScript);
    if (!script.open(QIODevice::ReadOnly)) {
        throw AppError(QStringLiteral("The measuring script is missing from the program."));
    }
    return page.toUtf8() + "<script>\n" + script.readAll() + "</script></body></html>\n";
}

struct TBrowserRun {
    QJsonObject measures;  // by frame id
    QImage screenshot;
};

TBrowserRun RunBrowser(const QString& chromium, const QString& folder, int width, int height) {
    QTemporaryDir profile;
    const QString shot = folder + QStringLiteral("shot.png");
    QFile::remove(shot);
    QProcess browser;
    QStringList arguments = HeadlessChromiumArguments(profile.path());
    arguments << QStringLiteral("--allow-file-access-from-files")
              << QStringLiteral("--hide-scrollbars") << kVirtualTimeBudget
              << QStringLiteral("--window-size=%1,%2").arg(width).arg(height)
              << QStringLiteral("--screenshot=") + shot << QStringLiteral("--dump-dom")
              << QUrl::fromLocalFile(folder + QStringLiteral("frames.html")).toString();
    browser.start(chromium, arguments);
    if (!browser.waitForStarted() || !browser.waitForFinished(kBrowserTimeout)) {
        browser.kill();
        browser.waitForFinished();
        throw AppError(QStringLiteral("The browser \"%1\" did not finish: %2")
                           .arg(chromium, browser.errorString()));
    }
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    static const QRegularExpression mark(QStringLiteral("data-fidelity=\"([A-Za-z0-9+/=]*)\""));
    const QRegularExpressionMatch found = mark.match(dom);
    if (!found.hasMatch()) {
        throw AppError(QStringLiteral("The browser measured nothing. It said:\n%1")
                           .arg(QString::fromUtf8(browser.readAllStandardError()).right(2000)));
    }
    TBrowserRun run;
    run.measures =
        QJsonDocument::fromJson(QByteArray::fromBase64(found.captured(1).toLatin1())).object();
    run.screenshot = QImage(shot);
    if (run.screenshot.isNull()) {
        throw AppError(QStringLiteral("The browser took no picture of the pages."));
    }
    return run;
}

}  // namespace

QList<TRendering> RenderInBrowser(const QString& chromium, const QList<TBrowserPage>& pages,
                                  int width, const QString& programFolder,
                                  const QStringList& collections) {
    QTemporaryDir work;
    if (!work.isValid()) {
        throw AppError(
            QStringLiteral("No temporary folder for the browser: %1").arg(work.errorString()));
    }
    const QString folder = work.path() + u'/';
    const QString nowhere = folder + QStringLiteral("nowhere/");
    QList<int> heights;
    QHash<QString, QString> written;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // With the browser preview file's policy: a message may hold script,
        // which would change the page it is measured on.
        WriteBrowserPreview(folder + FrameId(i) + QStringLiteral(".html"),
                            WithBrowserPreviewPolicy(BrowserCopy(pages[i].document, programFolder,
                                                                 collections, nowhere, written)));
        heights.append(std::max(kLeastWindowHeight, pages[i].height));
    }
    // A page taller than its slot is measured whole but cut short in the
    // picture; it is shown again in a slot of its own height.
    TBrowserRun run;
    for (bool again = true; again;) {
        WriteFileAtomically(folder + QStringLiteral("frames.html"), FramesPage(heights, width));
        int total = 0;
        for (int slot : heights) {
            total += slot;
        }
        run = RunBrowser(chromium, folder, width, total);
        again = false;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const int height = qCeil(run.measures.value(FrameId(i))
                                         .toObject()
                                         .value(QStringLiteral("page"))
                                         .toObject()
                                         .value(QStringLiteral("contentHeight"))
                                         .toDouble());
            if (height > heights[i]) {
                heights[i] = height;
                again = true;
            }
        }
    }
    QList<TRendering> renderings;
    int top = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        TRendering rendering;
        rendering.measures = MeasuresFromJson(run.measures.value(FrameId(i)).toObject());
        const int height = std::min(
            std::max(qCeil(rendering.measures.page.contentHeight), kLeastWindowHeight), heights[i]);
        rendering.image = run.screenshot.copy(0, top, width, height);
        rendering.measures.page.background = MostCommonColour(rendering.image);
        for (TBoxMeasure& box : rendering.measures.boxes) {
            box.source = written.value(box.source, box.source);
        }
        if (run.measures.value(FrameId(i)).isUndefined()) {
            rendering.measures.error = QStringLiteral("the browser did not measure the page");
        }
        renderings.append(rendering);
        top += heights[i];
    }
    return renderings;
}
