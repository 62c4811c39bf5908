// The markup highlighting and spell checking of the editor: a keystroke in
// the editor window with them on and with them off (in a realistic message,
// and in one that is a single long word), the highlighter's own
// share of a keystroke, and opening a message, whose longest stop of the
// event loop is reported (counter "longest_ms").
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/U_Cmn_Files.h"
#include "bench/ProgramFolderCopy.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/MarkupHighlighter.h"
#include "editor/MessageBuffer.h"
#include "editor/SpellingMenu.h"

namespace {

// Runs the event loop until the spelling of the message is checked; gives
// the longest single turn in milliseconds.
double CheckAllSpelling(const TMarkupHighlighter& highlighter) {
    double longest = 0;
    QElapsedTimer turn;
    do {
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
    } while (highlighter.SpellingPending());
    return longest;
}

// A message that is one word of the given number of letters: no space, no
// line break, nothing the editor could wrap the line at.
QString LongWord(int letters) {
    QString word;
    word.reserve(letters);
    for (int i = 0; i < letters; ++i) {
        word += QChar(u'a' + i % 26);
    }
    return word;
}

// The main window with a message of the given size, checked, the caret at
// the start of a line half-way down; highlighting and spelling on or off.
class Editor {
public:
    Editor(int characters, bool highlighting)
        : Editor(bench::EditorMessage(characters), highlighting) {}

    Editor(const QString& message, bool highlighting) {
        dm_ = std::make_unique<TDmMain>();
        fm_ = std::make_unique<TFmMain>(*dm_);
        fm_->show();
        fm_->Spelling()->WaitForDictionary();
        memo_ = fm_->findChild<TMessageBuffer*>(QStringLiteral("memo_Main"));
        TMarkupHighlighter* highlighter = fm_->Spelling()->Highlighter();
        if (!highlighting) {
            highlighter->setDocument(nullptr);
        }
        memo_->SetText(message);
        CheckAllSpelling(*highlighter);
        const QString text = memo_->Text();
        memo_->SetSelStart(static_cast<int>(text.indexOf(u'\n', text.size() / 2) + 1));
    }

    void Keystroke() { bench::TypeOrTakeBack(*fm_, *memo_, typed_); }

    TFmMain* Window() const { return fm_.get(); }
    TMessageBuffer* Memo() const { return memo_; }

private:
    BenchProgramFolder folder_;
    std::unique_ptr<TDmMain> dm_;
    std::unique_ptr<TFmMain> fm_;
    TMessageBuffer* memo_ = nullptr;
    bool typed_ = false;
};

// The whole keystroke (auto-save, preview, highlighting, spelling), and the
// same without highlighting and spelling.
void BM_KeystrokeHighlighted(benchmark::State& state) {
    Editor editor(static_cast<int>(state.range(0)) * 1024, true);
    for (auto _ : state) {
        editor.Keystroke();
    }
}

void BM_KeystrokeNotHighlighted(benchmark::State& state) {
    Editor editor(static_cast<int>(state.range(0)) * 1024, false);
    for (auto _ : state) {
        editor.Keystroke();
    }
}

// A key typed in the middle of a message that is one long word (range 0,
// in KB) and taken back, with highlighting and spelling (range 1: 1) or
// without them (0). The editor and the preview lay out a line that no space
// breaks; a key should cost in proportion to the word's length.
void BM_KeystrokeInLongWord(benchmark::State& state) {
    const int letters = static_cast<int>(state.range(0)) * 1024;
    Editor editor(LongWord(letters), state.range(1) != 0);
    editor.Memo()->SetSelStart(letters / 2);
    for (auto _ : state) {
        editor.Keystroke();
    }
}

// The highlighter alone on the message, with the system's dictionary of
// English (range 1) or without spelling (range 0): a word typed letter by
// letter in a line half-way down and taken back, per keystroke.
void BM_HighlighterKeystroke(benchmark::State& state) {
    QTextDocument doc;
    doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
    TSpellChecker checker(TSpellChecker::SystemFolders());
    if (state.range(1) != 0 && !checker.SetLanguage(QStringLiteral("en_US"))) {
        state.SkipWithError("no en_US dictionary");
        return;
    }
    TMarkupHighlighter highlighter(&doc, &checker, {});
    highlighter.SetColors(MarkupColors(QPalette(), QColor()));
    doc.setPlainText(bench::EditorMessage(static_cast<int>(state.range(0)) * 1024));
    CheckAllSpelling(highlighter);
    QTextCursor cursor(doc.findBlockByNumber(doc.blockCount() / 2));
    const QString word = QStringLiteral(" speling");
    int typed = 0;
    for (auto _ : state) {
        if (typed < word.size()) {
            cursor.insertText(word.at(typed));
        } else {
            cursor.deletePreviousChar();
        }
        typed = (typed + 1) % (2 * int(word.size()));
        // The turn of the event loop ends with the keystroke.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The scan of one pasted line of a megabyte that repeats a piece with no end
// (range 0: "[color=", 1: "[url][b]", 2: ":x"), which a naive scan takes
// quadratic time over.
void BM_ScanHostileLine(benchmark::State& state) {
    const char* const pieces[] = {"[color=", "[url][b]", ":x"};
    const std::string piece = pieces[state.range(0)];
    std::string line;
    while (line.size() < (std::size_t(1) << 20)) {
        line += piece;
    }
    const ib2html::LineScanner scanner([](std::string_view) { return false; });
    std::vector<std::uint16_t> roles;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scanner.Scan(line, ib2html::kFirstLineState, roles));
    }
}

// The highlighter's own share of opening a message: the text put into a
// document it highlights, then the event loop run until the spelling is
// checked, with English spelling (range 1) or without (range 0); longest_ms
// as below.
void BM_HighlighterOpen(benchmark::State& state) {
    QTextDocument doc;
    doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
    TSpellChecker checker(TSpellChecker::SystemFolders());
    if (state.range(1) != 0 && !checker.SetLanguage(QStringLiteral("en_US"))) {
        state.SkipWithError("no en_US dictionary");
        return;
    }
    TMarkupHighlighter highlighter(&doc, &checker, {});
    highlighter.SetColors(MarkupColors(QPalette(), QColor()));
    QCoreApplication::processEvents();
    const QString message = bench::EditorMessage(static_cast<int>(state.range(0)) * 1024);
    double longest = 0;
    for (auto _ : state) {
        // A new spelling generation each time, so that no line is known.
        checker.SetLanguage(QString());
        checker.SetLanguage(state.range(1) != 0 ? QStringLiteral("en_US") : QString());
        QElapsedTimer put;
        put.start();
        doc.setPlainText(message);
        longest = std::max(longest, double(put.nsecsElapsed()) / 1e6);
        longest = std::max(longest, CheckAllSpelling(highlighter));
    }
    state.counters["longest_ms"] = longest;
}

// Opening a message in the window: the text put in, then the event loop
// run until its spelling is checked, with highlighting and spelling (range
// 1) or without them. The time is the whole; longest_ms the longest the
// event loop was held at once: put_ms putting the text in (with the
// auto-save and the preview it brings), turn_ms any later turn.
void BM_OpenMessage(benchmark::State& state) {
    Editor editor(1, state.range(1) != 0);
    TMessageBuffer* memo = editor.Window()->findChild<TMessageBuffer*>(QStringLiteral("memo_Main"));
    TMarkupHighlighter* highlighter = editor.Window()->Spelling()->Highlighter();
    const QString messages[] = {bench::EditorMessage(static_cast<int>(state.range(0)) * 1024),
                                bench::EditorMessage(static_cast<int>(state.range(0)) * 1024 + 1)};
    double longestPut = 0;
    double longestTurn = 0;
    int flip = 0;
    for (auto _ : state) {
        QElapsedTimer put;
        put.start();
        memo->SetText(messages[flip]);
        longestPut = std::max(longestPut, double(put.nsecsElapsed()) / 1e6);
        longestTurn = std::max(longestTurn, CheckAllSpelling(*highlighter));
        flip = 1 - flip;
    }
    state.counters["longest_ms"] = std::max(longestPut, longestTurn);
    state.counters["put_ms"] = longestPut;
    state.counters["turn_ms"] = longestTurn;
}

}  // namespace

BENCHMARK(BM_KeystrokeHighlighted)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeNotHighlighted)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeInLongWord)
    ->Args({64, 1})
    ->Args({256, 1})
    ->Args({64, 0})
    ->Args({256, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlighterKeystroke)->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanHostileLine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlighterOpen)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// Range 1: with highlighting and spelling (1) or without (0).
BENCHMARK(BM_OpenMessage)
    ->Args({100, 1})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
