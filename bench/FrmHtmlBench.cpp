// The preview's share of a keystroke: loading the new preview document into
// the frame and putting the scroll position back, on messages of 1, 10 and
// 100 KB of converted forum HTML. Each iteration changes one character of the
// message, as typing does, so no load is skipped as unchanged.
#include <benchmark/benchmark.h>
#include <climits>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>

#include "app/U_Cmn_Files.h"
#include "markup/Frm_Html.h"

namespace {

// About one kilobyte of message as the converter writes it: lines broken with
// <br>, bold and italic, links, smiles, and now and then a quote or code box,
// a table or a list.
QString MessagePiece(int i) {
    const QString n = QString::number(i);
    QString piece = QStringLiteral(
                        "Hello <b>everyone</b>, I have been <i>thinking</i> about route %1 for "
                        "a while and here is what I found on the way.<br>"
                        "See <a target=_blank href=\"http://forum.korvane.example/topic/%1\">"
                        "http://forum.korvane.example/topic/%1</a> for the details, or "
                        "<a href=\"mailto:user%1@example.org\">write to me</a> "
                        "<img src=http://img.korvane.example/s/smile.gif><br>"
                        "The weather was <font color=red>not</font> kind, but the view from the "
                        "pass made up for it; <u>bring water</u>.<br>")
                        .arg(n);
    switch (i % 4) {
        case 0:
            piece += QStringLiteral(
                         "<br> <br><font size=1><b>Цитата:</b></font><table cellpadding=3 "
                         "cellspacing=0 bgcolor=white width=75% border=1 bordercolor=#EEEEEE>"
                         "<tr><td class=lgf>The quoted words of message %1, <b>bold</b> in part"
                         ", long enough to wrap once in the preview.</td></tr></table>")
                         .arg(n);
            break;
        case 1:
            piece += QStringLiteral(
                         "Prices:<br><table cellpadding=\"3\" cellspacing=\"0\" "
                         "bgcolor=\"#FFFFFF\" width=\"75%\" border=\"1\" bordercolor=\"#EEEEEE\">"
                         "<tr class=lgf><td>Tent</td><td>%1 euro</td></tr><tr class=lgf><td>"
                         "Stove</td><td>&nbsp;</td></tr></table>")
                         .arg(n);
            break;
        case 2:
            piece += QStringLiteral(
                "<ul><br><li>first point<br><li>second point <img "
                "src=http://img.korvane.example/s/sad.gif><br></ul>");
            break;
        default:
            piece += QStringLiteral(
                "<br> <br><font size=1><b>Код:</b></font><table cellpadding=3 cellspacing=0 "
                "bgcolor=white width=75% border=1 bordercolor=#EEEEEE><tr><td class=lgf>"
                "for (int i = 0; i &lt; n; ++i) { sum += i; }</td></tr></table>");
            break;
    }
    return piece + QStringLiteral("Plain closing line with a few more words in it.<br>");
}

QString Message(int kilobytes) {
    QString message;
    for (int i = 0; message.size() < kilobytes * 1024; ++i) {
        message += MessagePiece(i);
    }
    return message;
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
    return head + QStringLiteral("<div class=post>") + message +
           QStringLiteral("</div></body></html>");
}

// The program folder with the style sheet and the pictures the documents use,
// and a preview frame of the main window's preview panel size.
class Preview {
public:
    Preview() {
        Write(QStringLiteral("styles/Korvane.css"),
              "body { font-family: Verdana, Arial, sans-serif; font-size: 10pt; color: #000000 }\n"
              "a { color: #006699 }\n.post { margin: 4px }\n.lgf { font-size: 9pt }\n"
              "td { font-size: 10pt }\n");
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

Preview& ThePreview() {
    static Preview preview;
    return preview;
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
    const qsizetype changing = text.lastIndexOf(QStringLiteral("route")) + 1;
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
    if (frame.VerticalScrollPosition() != start) {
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
    const qsizetype changing = text.lastIndexOf(QStringLiteral("route")) + 1;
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

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
