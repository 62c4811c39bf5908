// The preview's share of a keystroke: loading the new preview document into
// the frame and putting the scroll position back, on messages of 1, 10 and
// 100 KB of converted forum HTML. Each iteration changes one character of the
// message, as typing does, so no load is skipped as unchanged.
#include <benchmark/benchmark.h>
#include <climits>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>

#include "app/U_Cmn_Files.h"
#include "bench/RealisticMessage.h"
#include "markup/Frm_Html.h"
#include "markup/converter/U_Ib2Html.h"

namespace {

// The realistic message of at least the given number of characters, as the
// converter writes it.
QString Message(int kilobytes) {
    const std::string html =
        Ib2Html(bench::RealisticMessage(std::size_t(kilobytes) * 1024, bench::Measure::kCharacters),
                "http://img.korvane.example");
    return QString::fromStdString(html);
}

enum Wrapper { kInDiv, kInDivUnstyled, kInTable };

QString PreviewDocument(const QString& message, Wrapper wrapper) {
    const QString head =
        QStringLiteral(
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">") +
        (wrapper == kInDivUnstyled
             ? QString()
             : QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"Korvane.css\">")) +
        QStringLiteral("</head><body>");
    if (wrapper == kInTable) {
        return head +
               QStringLiteral(
                   "<table width=\"100%\" cellspacing=1 cellpadding=4><tr><td "
                   "class=row1>") +
               message + QStringLiteral("</td></tr></table></body></html>");
    }
    return head + QStringLiteral("<div class=\"postbody\">") + message +
           QStringLiteral("</div></body></html>");
}

// The program folder with the style sheet and the pictures the documents use,
// and a preview frame of the main window's preview panel size.
class Preview {
public:
    Preview() {
        // The shipped style sheet.
        QFile shipped(QStringLiteral(QUILLORA_DATA_DIR "/styles/Korvane.css"));
        shipped.open(QIODevice::ReadOnly);
        Write(QStringLiteral("styles/Korvane.css"), shipped.readAll());
        WritePicture(QStringLiteral("smiles/Forum/smile.gif"));
        WritePicture(QStringLiteral("cache/sad.gif"));
        exe_ = std::make_unique<ScopedExecutablePath>(dir_.filePath(QStringLiteral("quillora")));
        frame = std::make_unique<TFrmHtml>();
        frame->SetCollections({QStringLiteral("Forum")});
        frame->resize(650, 212);
        frame->show();
        QApplication::processEvents();
    }

    QString StylesFolder() const { return dir_.filePath(QStringLiteral("styles")); }

    std::unique_ptr<TFrmHtml> frame;

private:
    void Write(const QString& relative, const QByteArray& bytes) {
        const QString path = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    void WritePicture(const QString& relative) {
        const QString path = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(15, 15, QImage::Format_ARGB32);
        image.fill(Qt::yellow);
        image.save(path, "PNG");
    }

    QTemporaryDir dir_;
    std::unique_ptr<ScopedExecutablePath> exe_;
};

// Made at first use and destroyed with the application object: a widget
// must not outlive it, as a function's static object would.
std::unique_ptr<Preview> thePreview;

Preview& ThePreview() {
    if (!thePreview) {
        thePreview = std::make_unique<Preview>();
        qAddPostRoutine([] { thePreview.reset(); });
    }
    return *thePreview;
}

// A letter of a word half-way down the document, which each keystroke changes.
qsizetype ChangingLetter(const QString& html) {
    return html.indexOf(QStringLiteral(" the "), html.size() / 2) + 1;
}

enum Scroll { kTop, kEnd };
enum After { kNothing, kLayoutDone, kPainted };

// One keystroke: the message changes by one character, the main window reads
// the scroll position, loads the new document and sets the position back.
void Refresh(benchmark::State& state, Wrapper wrapper, bool shaped) {
    const int kilobytes = static_cast<int>(state.range(0));
    const auto scroll = static_cast<Scroll>(state.range(1));
    const auto after = static_cast<After>(state.range(2));
    TFrmHtml& frame = *ThePreview().frame;
    THtmlViewer& viewer = *frame.html_Viewer;
    const QFont font = viewer.font();
    if (shaped) {
        QFont withShaping = font;
        withShaping.setStyleStrategy(QFont::PreferDefault);
        viewer.setFont(withShaping);
    }

    QString text = PreviewDocument(Message(kilobytes), wrapper);
    const qsizetype changing = ChangingLetter(text);
    frame.LoadDocument(text);
    frame.SetVerticalScrollPosition(scroll == kEnd ? INT_MAX : 0);
    QApplication::processEvents();
    const int start = frame.VerticalScrollPosition();

    int typed = 0;
    for (auto _ : state) {
        text[changing] = QChar(u'a' + typed++ % 26);
        const int position = frame.VerticalScrollPosition();
        frame.LoadDocument(text);
        frame.SetVerticalScrollPosition(position);
        if (after == kLayoutDone) {
            // What the view lays out later, between keystrokes.
            viewer.document()->documentLayout()->documentSize();
        } else if (after == kPainted) {
            viewer.viewport()->repaint();
        }
    }
    state.counters["html_chars"] = static_cast<double>(text.size());
    state.counters["position"] = start;
    // At the end the position stays within the document, whose height moves
    // by a line now and then as the changed letter's width wraps the lines
    // differently; at the top it stays at the top.
    const int bottom = qMax(0, int(viewer.document()->documentLayout()->documentSize().height()) -
                                   viewer.viewport()->height());
    const int position = frame.VerticalScrollPosition();
    if (scroll == kEnd ? position <= 0 || position > bottom : position != start) {
        state.SkipWithError("the view did not keep its scroll position");
    }
    viewer.setFont(font);
    QApplication::processEvents();
}

void BM_Refresh(benchmark::State& state) {
    Refresh(state, kInDiv, false);
}

// The same with kerning and ligatures on, as Qt does by default.
void BM_RefreshShaped(benchmark::State& state) {
    Refresh(state, kInDiv, true);
}

// The same with the message in a table cell, as forum pages place posts:
// Qt lays a table cell out whole, several times over, and at once.
void BM_RefreshInTableCell(benchmark::State& state) {
    Refresh(state, kInTable, false);
}

// The same without the style sheet: Qt matches its rules against every element
// and every element's ancestors, which costs more the more rules apply to
// elements that hold everything (body, the post's div) or are everywhere (td).
void BM_RefreshWithoutStyleSheet(benchmark::State& state) {
    Refresh(state, kInDivUnstyled, false);
}

// A change that leaves the preview document as it was (a change of the
// message that the conversion does not show, such as a trailing space).
void BM_SameDocument(benchmark::State& state) {
    TFrmHtml& frame = *ThePreview().frame;
    const QString text = PreviewDocument(Message(static_cast<int>(state.range(0))), kInDiv);
    frame.LoadDocument(text);
    // At the top, whatever the benchmark before left: setting the position
    // further down lays out up to there, which is not what this measures.
    frame.SetVerticalScrollPosition(0);
    for (auto _ : state) {
        const int position = frame.VerticalScrollPosition();
        frame.LoadDocument(QString(text.constData(), text.size()));
        frame.SetVerticalScrollPosition(position);
    }
}

// For comparison, a plain QTextBrowser doing the same: it finds the style
// sheet through its search path, reads it and the pictures (here: Qt's broken
// picture icon) at every load, and its scroll bar comes and goes while the
// document is replaced. Its layout is finished at once, so that the position
// can be set back exactly.
void BM_PlainTextBrowser(benchmark::State& state) {
    const int kilobytes = static_cast<int>(state.range(0));
    const auto scroll = static_cast<Scroll>(state.range(1));
    QTextBrowser browser;
    browser.setSearchPaths({ThePreview().StylesFolder()});
    browser.resize(650, 212);
    browser.show();
    QString text = PreviewDocument(Message(kilobytes), kInDiv);
    const qsizetype changing = ChangingLetter(text);
    browser.setHtml(text);
    browser.document()->documentLayout()->documentSize();
    QApplication::processEvents();
    browser.verticalScrollBar()->setValue(scroll == kEnd ? INT_MAX : 0);
    int typed = 0;
    for (auto _ : state) {
        text[changing] = QChar(u'a' + typed++ % 26);
        const int position = browser.verticalScrollBar()->value();
        browser.setHtml(text);
        browser.document()->documentLayout()->documentSize();
        browser.verticalScrollBar()->setValue(position);
    }
}

void Sizes(benchmark::internal::Benchmark* b, std::initializer_list<int> afters) {
    for (int kilobytes : {1, 10, 100}) {
        for (int scroll : {kTop, kEnd}) {
            for (int after : afters) {
                b->Args({kilobytes, scroll, after});
            }
        }
    }
    b->ArgNames({"kb", "end", "after"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Refresh)->Apply([](auto* b) { Sizes(b, {kNothing, kLayoutDone, kPainted}); });
BENCHMARK(BM_RefreshShaped)->Apply([](auto* b) { Sizes(b, {kNothing}); });
BENCHMARK(BM_RefreshWithoutStyleSheet)->Apply([](auto* b) { Sizes(b, {kNothing}); });
BENCHMARK(BM_RefreshInTableCell)
    ->Args({10, kTop, kNothing})
    ->Args({100, kTop, kNothing})
    ->ArgNames({"kb", "end", "after"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextBrowser)->Apply([](auto* b) { Sizes(b, {kNothing}); });
BENCHMARK(BM_SameDocument)->Arg(100)->ArgName("kb")->Unit(benchmark::kMicrosecond);
