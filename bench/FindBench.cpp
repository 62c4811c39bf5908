// The find bar on a long message: counting the matches, a keystroke while the
// bar is open (the count waits for typing to pause), the count that follows,
// and Replace All with the preview and auto-save refresh it causes.
#include <benchmark/benchmark.h>
#include <memory>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextCursor>

#include "app/U_Cmn_Files.h"
#include "bench/ProgramFolderCopy.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/Frm_Find.h"
#include "editor/MessageBuffer.h"
#include "editor/TextSearch.h"
#include "markup/PreviewRefresh.h"

namespace {

// The main window holding the message, the caret half-way down, and the find
// bar open (with the replace row) on pattern.
class Window {
public:
    Window(int characters, const QString& pattern) {
        dm_ = std::make_unique<TDmMain>();
        fm_ = std::make_unique<TFmMain>(*dm_);
        fm_->show();
        memo_ = fm_->findChild<TMessageBuffer*>(QStringLiteral("memo_Main"));
        memo_->SetText(bench::EditorMessage(characters));
        fm_->PreviewRefresh().FlushPreview();
        bar_ = fm_->FindBar();
        bar_->Open(true);
        bar_->findChild<QLineEdit*>(QStringLiteral("edt_Find"))->setText(pattern);
        memo_->SetSelStart(int(memo_->Text().size() / 2));
    }

    void Keystroke() { bench::TypeOrTakeBack(*fm_, *memo_, typed_); }

    void Flush() { fm_->PreviewRefresh().FlushPreview(); }
    TFrmFind* Bar() const { return bar_; }
    QLineEdit* ReplaceField() const {
        return bar_->findChild<QLineEdit*>(QStringLiteral("edt_Replace"));
    }
    QLineEdit* FindField() const { return bar_->findChild<QLineEdit*>(QStringLiteral("edt_Find")); }

private:
    BenchProgramFolder folder_;
    std::unique_ptr<TDmMain> dm_;
    std::unique_ptr<TFmMain> fm_;
    TMessageBuffer* memo_ = nullptr;
    TFrmFind* bar_ = nullptr;
    bool typed_ = false;
};

void BM_FindAllMatches(benchmark::State& state) {
    const QString text = bench::EditorMessage(int(state.range(0)) * 1024);
    const TFindOptions options{false, state.range(1) != 0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindAllMatches(text, QStringLiteral("the"), options));
    }
}

// A keystroke with the bar open: the count is only marked out of date.
void BM_KeystrokeWithFindBarOpen(benchmark::State& state) {
    Window window(int(state.range(0)) * 1024, QStringLiteral("the"));
    for (auto _ : state) {
        window.Keystroke();
    }
}

// A keystroke and the count and highlights that follow once typing pauses.
void BM_KeystrokeAndRecount(benchmark::State& state) {
    Window window(int(state.range(0)) * 1024, QStringLiteral("the"));
    for (auto _ : state) {
        window.Keystroke();
        benchmark::DoNotOptimize(window.Bar()->MatchCount());
    }
}

// Replace All of every "the" and back: each one undo step and one refresh of
// the preview and the auto-save file.
void BM_ReplaceAll(benchmark::State& state) {
    Window window(int(state.range(0)) * 1024, QStringLiteral("the"));
    bool back = false;
    for (auto _ : state) {
        window.FindField()->setText(back ? QStringLiteral("thy") : QStringLiteral("the"));
        window.ReplaceField()->setText(back ? QStringLiteral("the") : QStringLiteral("thy"));
        benchmark::DoNotOptimize(window.Bar()->ReplaceAll());
        window.Flush();
        back = !back;
    }
}

}  // namespace

BENCHMARK(BM_FindAllMatches)->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeWithFindBarOpen)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeAndRecount)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll)->Arg(100)->Unit(benchmark::kMillisecond);
