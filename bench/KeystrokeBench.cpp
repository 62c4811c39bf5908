// One keystroke's whole refresh in the editor window: the auto-save copy, the
// conversion into the preview document, the document load and the scroll
// position carried across; and, apart, each of those steps on its own.
// A document the view reads on a thread of its own is waited for and taken
// in within the keystroke: the wall time includes that wait, the CPU time is
// the window's thread's alone.
#include <benchmark/benchmark.h>
#include <memory>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCursor>

#include "app/DataPaths.h"
#include "bench/ProgramFolderCopy.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/MessageBuffer.h"
#include "editor/MessageFile.h"
#include "markup/Frm_Html.h"
#include "markup/PreviewRefresh.h"

namespace {

// Where the caret types: at the start of a line half-way down (which may be
// inside a quote, list or table), at the start of a paragraph half-way down
// (outside them), at the start of the first line, or at the end of the
// message.
enum class Caret { kMiddle, kParagraph, kFirstLine, kEnd };

// The data module and the main window, shown, holding a message of the given
// size, with the caret where it types and the preview scrolled half-way.
class Editor {
public:
    explicit Editor(int characters, bench::Content content = bench::Content::kEverything,
                    Caret caret = Caret::kMiddle) {
        dm_ = std::make_unique<TDmMain>();
        fm_ = std::make_unique<TFmMain>(*dm_);
        fm_->show();
        memo_ = fm_->findChild<TMessageBuffer*>(QStringLiteral("memo_Main"));
        memo_->SetText(bench::EditorMessage(characters, content));
        QScrollBar* bar = fm_->FrmPreview()->findChild<QTextBrowser*>()->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        const QString text = memo_->Text();
        switch (caret) {
            case Caret::kMiddle:
                memo_->SetSelStart(static_cast<int>(text.indexOf(u'\n', text.size() / 2) + 1));
                break;
            case Caret::kParagraph:
                memo_->SetSelStart(static_cast<int>(
                    text.indexOf(QStringLiteral("\r\n\r\n"), text.size() / 2) + 4));
                break;
            case Caret::kFirstLine:
                memo_->SetSelStart(0);
                break;
            case Caret::kEnd:
                memo_->SetSelStart(static_cast<int>(text.size()));
                break;
        }
    }

    // One keystroke: a character typed, or the one typed before taken back,
    // so that the message keeps its size. Not inlined, so that a profiler can
    // count it alone (valgrind --toggle-collect='*Editor::Keystroke*').
    [[gnu::noinline]] void Keystroke() { bench::TypeOrTakeBack(*fm_, *memo_, typed_); }

    // One keystroke of typing text character by character and then taking it
    // back the same way.
    void TypeAndTakeBack(const QString& text) {
        QTextCursor cursor = memo_->textCursor();
        if (typedCount_ < text.size()) {
            cursor.insertText(text.at(typedCount_));
        } else {
            cursor.deletePreviousChar();
        }
        memo_->setTextCursor(cursor);
        fm_->PreviewRefresh().FlushPreview();
        typedCount_ = (typedCount_ + 1) % (2 * text.size());
    }

    TMessageBuffer* Memo() const { return memo_; }
    TFmMain* Window() const { return fm_.get(); }

private:
    BenchProgramFolder folder_;
    std::unique_ptr<TDmMain> dm_;
    std::unique_ptr<TFmMain> fm_;
    TMessageBuffer* memo_ = nullptr;
    bool typed_ = false;
    qsizetype typedCount_ = 0;
};

void BM_Keystroke(benchmark::State& state) {
    Editor editor(static_cast<int>(state.range(0)) * 1024);
    for (auto _ : state) {
        editor.Keystroke();
    }
}

// The same in a message of text paragraphs only: the preview holds it as one
// paragraph, which the view lays out again whole at every keystroke.
void BM_KeystrokeInPlainText(benchmark::State& state) {
    Editor editor(static_cast<int>(state.range(0)) * 1024, bench::Content::kParagraphs);
    for (auto _ : state) {
        editor.Keystroke();
    }
}

// Typing "[b]bold[/b]" by hand and taking it back, per keystroke: from the
// opening tag to the closing one, the rest of the message is bold.
void BM_KeystrokeTypingTags(benchmark::State& state) {
    Editor editor(static_cast<int>(state.range(0)) * 1024, bench::Content::kEverything,
                  Caret::kParagraph);
    for (auto _ : state) {
        editor.TypeAndTakeBack(QStringLiteral("[b]bold[/b]"));
    }
}

// The worst of those keystrokes: the "]" that makes "[b" an opening tag, and
// taking it back; each turns the rest of the message bold or back.
void BM_KeystrokeOpeningATag(benchmark::State& state) {
    Editor editor(static_cast<int>(state.range(0)) * 1024, bench::Content::kEverything,
                  Caret::kParagraph);
    QTextCursor cursor = editor.Memo()->textCursor();
    cursor.insertText(QStringLiteral("[b"));
    editor.Memo()->setTextCursor(cursor);
    for (auto _ : state) {
        editor.TypeAndTakeBack(QStringLiteral("]"));
    }
}

// Typing on the first line and at the end of the message.
void BM_KeystrokeOnFirstLine(benchmark::State& state) {
    Editor editor(static_cast<int>(state.range(0)) * 1024, bench::Content::kEverything,
                  Caret::kFirstLine);
    for (auto _ : state) {
        editor.Keystroke();
    }
}

void BM_KeystrokeAtEnd(benchmark::State& state) {
    Editor editor(static_cast<int>(state.range(0)) * 1024, bench::Content::kEverything,
                  Caret::kEnd);
    for (auto _ : state) {
        editor.Keystroke();
    }
}

void BM_AutoSaveOnly(benchmark::State& state) {
    Editor editor(static_cast<int>(state.range(0)) * 1024);
    const QString path = DataPath(TDataFile::AutoSave);
    for (auto _ : state) {
        WriteMessageFile(path, editor.Memo()->Text());
    }
}

void BM_BuildPreviewOnly(benchmark::State& state) {
    Editor editor(static_cast<int>(state.range(0)) * 1024);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DmMain()->BuildPreview());
    }
}

void BM_LoadDocumentOnly(benchmark::State& state) {
    Editor editor(static_cast<int>(state.range(0)) * 1024);
    const QString document = DmMain()->BuildPreview();
    // Two documents in turn, one letter apart half-way down, so that every load
    // is a new one.
    QString other = document;
    const qsizetype letter = other.indexOf(QStringLiteral(" the "), other.size() / 2) + 1;
    other[letter] = u'T';
    TFrmHtml* view = editor.Window()->FrmPreview();
    bool flip = false;
    for (auto _ : state) {
        view->LoadDocument(flip ? other : document);
        view->FlushReadAside();
        flip = !flip;
    }
}

// A document read whole, as after opening a file or pasting: two documents
// in turn whose titles differ, which the view cannot patch.
void BM_LoadInFullOnly(benchmark::State& state) {
    Editor editor(static_cast<int>(state.range(0)) * 1024);
    const QString document = DmMain()->BuildPreview();
    const QString other =
        QString(document).replace(QStringLiteral("<title>"), QStringLiteral("<title>Re: "));
    TFrmHtml* view = editor.Window()->FrmPreview();
    bool flip = false;
    for (auto _ : state) {
        const int position = view->VerticalScrollPosition();
        view->LoadDocument(flip ? other : document);
        view->FlushReadAside();
        view->SetVerticalScrollPosition(position);
        flip = !flip;
    }
}

}  // namespace

BENCHMARK(BM_Keystroke)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeTypingTags)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeOpeningATag)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeInPlainText)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeOnFirstLine)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeAtEnd)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadInFullOnly)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSaveOnly)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPreviewOnly)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDocumentOnly)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
