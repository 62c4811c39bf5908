/*
 * Takes fixtures from disk to a verdict for each page, and to a picture or text of the outcome.
 * LoadFixtures and CaseOf prepare the documents; RunFidelity renders the previews first, since
 * their heights decide how much room the browser's pages get, and then pairs the browser's
 * renderings with the cases by index. For an ordinary message the template's words are cut from
 * both sides before judging. The application's theme is shared state: it is switched around a
 * single preview rendering and put back afterwards. The reporting functions only read finished
 * results.
 */
#include "tools/fidelity/FidelityRun.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include "app/Addresses.h"
#include "app/AppError.h"
#include "app/DataPaths.h"
#include "app/FileIo.h"
#include "app/Themes.h"
#include "app/U_Cmn_Files.h"
#include "markup/PreviewDocument.h"

namespace {

// In pixels; SideBySide halves it into two text lines of 22 each.
constexpr int kHeaderHeight = 44;
constexpr int kGap = 12;
constexpr int kMargin = 6;
const QColor kHeaderColour(0x3A, 0x3A, 0x3A);
const QColor kGapColour(0x80, 0x80, 0x80);

// The message as the buffer holds it: CR LF between lines, and no break after
// the last one that the file's own last line ending would add.
QString AsBufferText(QString text) {
    // CR LF has to shrink to LF first, or the next step would make two breaks of it. "a\r\nb\r\n"
    // becomes "a\nb\n", loses its last break and ends as "a\r\nb". Only one break is dropped, so a
    // blank line at the end of the message survives.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text;
}

TNameValueList SmileMap(const QString& path) {
    TNameValueList smiles;
    if (!QFileInfo::exists(path)) {
        return smiles;
    }
    for (const QString& line : ReadTextFile(path).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without an equals sign (-1) and those that start with one (0). The first
        // sign splits the line, so "a=b=c" gives the name "a" and the value "b=c".
        if (equals > 0) {
            smiles.SetValue(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
    }
    return smiles;
}

QStringList SmileCollections() {
    QStringList collections;
    ListSubFolders(DataPath(TDataFile::SmilesFolder), collections);
    return collections;
}

// Runs f with the application's theme switched to theme, if one is named.
template <typename F>
auto UnderTheme(const QString& theme, F&& f) {
    const QString before = CurrentThemeName();
    // The order of the conditions matters: ApplyTheme runs only for a named theme other than the
    // current one, and a switch that returns false is not undone later.
    const bool switched = !theme.isEmpty() && theme != before && ApplyTheme(theme);
    // The destructor runs after f's result has been built, and also when f throws, so the old
    // theme comes back either way.
    struct Restore {
        bool switched;
        QString before;
        ~Restore() {
            if (switched) {
                ApplyTheme(before);
            }
        }
    } restore{switched, before};
    return f();
}

// The measures of a message's page without the template's words before and
// after the message.
TMeasures MessageOnly(TMeasures measures, const QStringList& templateWords) {
    // Works on the caller's copy, so the result keeps its full measures for the outlines. Only
    // words are cut; the boxes stay. With template words A B C D and page words A B x y C D,
    // before and after both become 2 and mid(2, 2) leaves x y. Each count stops at the first word
    // that differs.
    QList<TWordMeasure>& words = measures.words;
    qsizetype before = 0;
    while (before < templateWords.size() && before < words.size() &&
           words[before].text == templateWords[before]) {
        ++before;
    }
    qsizetype after = 0;
    // Counting before + after against both sizes keeps a word matched from the front from being
    // matched again from the back. An empty message matches wholly from the front, so after stays
    // 0 and no words are left.
    while (before + after < templateWords.size() && before + after < words.size() &&
           words[words.size() - 1 - after].text ==
               templateWords[templateWords.size() - 1 - after]) {
        ++after;
    }
    words = words.mid(before, words.size() - before - after);
    return measures;
}

// Page coordinates are used as image coordinates, so this must draw on a rendering before it is
// pasted below the header. The pens are half transparent to let the glyphs show through.
void Outline(QImage& image, const TMeasures& measures) {
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0, 120, 255, 160), 1));
    for (const TWordMeasure& word : measures.words) {
        painter.drawRect(word.rect);
        painter.drawLine(QPointF(word.rect.left(), word.baseline),
                         QPointF(word.rect.right(), word.baseline));
    }
    painter.setPen(QPen(QColor(255, 0, 80, 180), 1));
    for (const TBoxMeasure& box : measures.boxes) {
        painter.drawRect(box.rect);
    }
}

}  // namespace

QList<TFixture> LoadFixtures(const QString& folder) {
    const QDir dir(folder);
    // Sorting by name keeps the order of cases and reports the same from run to run.
    const QStringList files =
        dir.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Readable, QDir::Name);
    if (files.isEmpty()) {
        throw AppError(QStringLiteral("No fixtures (*.txt) in \"%1\".").arg(folder));
    }
    QList<TFixture> fixtures;
    for (const QString& file : files) {
        TFixture fixture;
        // Drops only the last suffix: "a.b.txt" gives "a.b" and is paired with "a.b.map".
        fixture.family = QFileInfo(file).completeBaseName();
        fixture.message = AsBufferText(ReadTextFile(dir.filePath(file)));
        fixture.smiles = SmileMap(dir.filePath(fixture.family + QStringLiteral(".map")));
        fixtures.append(fixture);
    }
    return fixtures;
}

QString FixtureDocument(const TFixture& fixture) {
    return BuildPreviewDocument(DataPath(TDataFile::PreviewTemplate), fixture.message,
                                fixture.smiles, TAddresses().ImageServerBase);
}

TFidelityCase CaseOf(const TFixture& fixture) {
    const QString document = FixtureDocument(fixture);
    return {fixture.family, document, document, QString(), false};
}

TFidelityCase TemplateCase() {
    TFidelityCase page = CaseOf(TFixture{QStringLiteral("template"), QString(), {}});
    // Without this MessageOnly would take away the page's words, which are all the template's, and
    // leave only boxes to judge.
    page.wholePage = true;
    return page;
}

QList<TFidelityResult> RunFidelity(const QList<TFidelityCase>& cases, const QString& chromium,
                                   int width) {
    const QStringList collections = SmileCollections();
    QList<TFidelityResult> results;
    QList<TBrowserPage> pages;
    for (const TFidelityCase& c : cases) {
        TFidelityResult result;
        result.name = c.name;
        result.preview = UnderTheme(
            c.theme, [&] { return RenderInPreview(c.previewDocument, width, collections); });
        // The browser's page is about as tall as the preview's; room to spare
        // keeps it whole in its slot.
        const int height = result.preview.image.height();
        // A preview 300 high gets 300 + 200 = 500, one 800 high gets 800 + 400 = 1200; the half
        // takes over above 400.
        pages.append({c.browserDocument, height + std::max(height / 2, 200)});
        results.append(result);
    }
    const QList<TRendering> browser =
        RenderInBrowser(chromium, pages, width, DataPath(TDataFile::DataFolder), collections);
    QStringList templateWords;
    // The loop's range refers to a member of the returned rendering, which keeps that whole
    // temporary alive until the loop ends. The preview's words serve to cut the browser's page
    // too, so both sides must split words alike.
    for (const TWordMeasure& word :
         RenderInPreview(TemplateCase().previewDocument, width, collections).measures.words) {
        templateWords.append(word.text);
    }
    for (qsizetype i = 0; i < results.size(); ++i) {
        // Relies on RenderInBrowser returning one rendering for each page, in the order of pages.
        results[i].browser = browser[i];
        results[i].judgement = cases[i].wholePage
                                   ? Judge(results[i].browser.measures, results[i].preview.measures)
                                   : Judge(MessageOnly(results[i].browser.measures, templateWords),
                                           MessageOnly(results[i].preview.measures, templateWords));
    }
    return results;
}

QImage SideBySide(const TFidelityResult& result, bool outline) {
    QImage left = result.browser.image.convertToFormat(QImage::Format_RGB32);
    QImage right = result.preview.image.convertToFormat(QImage::Format_RGB32);
    if (outline) {
        Outline(left, result.browser.measures);
        Outline(right, result.preview.measures);
    }
    const int width = left.width() + kGap + right.width();
    const int height = kHeaderHeight + std::max(left.height(), right.height());
    QImage image(std::max(width, 1), height, QImage::Format_RGB32);
    // The fill also shows between the renderings and below the shorter one. Two images 800 wide,
    // 600 and 580 high, give a picture of 1612 by 644.
    image.fill(kGapColour);
    QPainter painter(&image);
    painter.fillRect(0, 0, width, kHeaderHeight, kHeaderColour);
    painter.setPen(Qt::white);
    const int line = kHeaderHeight / 2;
    painter.drawText(
        QRect(kMargin, 0, width - 2 * kMargin, line), Qt::AlignVCenter,
        QStringLiteral("%1: %2").arg(result.name, VerdictName(result.judgement.verdict)));
    painter.drawText(QRect(kMargin, line, left.width(), line), Qt::AlignVCenter,
                     QStringLiteral("browser (Chromium)"));
    painter.drawText(QRect(left.width() + kGap + kMargin, line, right.width(), line),
                     Qt::AlignVCenter, QStringLiteral("preview (TFrmHtml)"));
    painter.drawImage(0, kHeaderHeight, left);
    painter.drawImage(left.width() + kGap, kHeaderHeight, right);
    return image;
}

// Reasons go from gravest to slightest, and the text ends with a line break, so the texts of
// several results can simply be joined.
QString JudgementText(const TFidelityResult& result) {
    QString text =
        QStringLiteral("%1: %2\n").arg(result.name, VerdictName(result.judgement.verdict));
    for (const QString& reason : result.judgement.misleading) {
        text += QStringLiteral("    misleading: ") + reason + u'\n';
    }
    for (const QString& reason : result.judgement.cosmetic) {
        text += QStringLiteral("    cosmetic: ") + reason + u'\n';
    }
    for (const QString& note : result.judgement.notes) {
        text += QStringLiteral("    unnoticed: ") + note + u'\n';
    }
    return text;
}

QString ScoreLine(const QList<TFidelityResult>& results) {
    // Goes through the whole list once for each verdict; an empty list gives zeros throughout.
    const auto count = [&](TVerdict verdict) {
        return std::count_if(results.cbegin(), results.cend(), [verdict](const TFidelityResult& r) {
            return r.judgement.verdict == verdict;
        });
    };
    return QStringLiteral("score: %1 same, %2 cosmetic, %3 misleading of %4")
        .arg(count(TVerdict::Same))
        .arg(count(TVerdict::Cosmetic))
        .arg(count(TVerdict::Misleading))
        .arg(results.size());
}
