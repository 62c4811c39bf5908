// A long message in the editor window, end to end on the window's thread:
// the start with it as the previous run's message, opening it, pasting it,
// and a keystroke in it; each until the window takes the next key, and apart
// until the preview shows the change. The longest single stretch the window
// spent away from its events is reported as longest_ms.
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "app/U_Cmn_Files.h"
#include "bench/ProgramFolderCopy.h"
#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/MessageBuffer.h"
#include "editor/MessageFile.h"
#include "markup/Frm_Html.h"
#include "markup/PreviewRefresh.h"

namespace {

// Runs the window's events until the preview shows what the memo holds,
// keeping the longest time one round of events took.
class Stalls {
public:
    void Step(const std::function<void()>& step) {
        QElapsedTimer timer;
        timer.start();
        step();
        longest_ = std::max(longest_, timer.nsecsElapsed() / 1e6);
    }
    void UntilPreviewed(TFmMain& fm, const QString& marker) {
        // The view has the document only once it is no longer read aside.
        while (!fm.PreviewDocument().contains(marker) || fm.FrmPreview()->ReadingAside()) {
            Step([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
        }
    }
    double Longest() const { return longest_; }

private:
    double longest_ = 0;
};

struct Window {
    std::unique_ptr<TDmMain> dm;
    std::unique_ptr<TFmMain> fm;
    TMessageBuffer* Memo() const {
        return fm->findChild<TMessageBuffer*>(QStringLiteral("memo_Main"));
    }
};

void Open(Window& w) {
    w.dm = std::make_unique<TDmMain>();
    w.fm = std::make_unique<TFmMain>(*w.dm);
    w.fm->show();
    w.fm->activateWindow();
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A key pressed and released on the editor, handled as the event loop would.
void PressKey(TMessageBuffer* memo, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(memo, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(memo, &release);
}

void TypeKey(TMessageBuffer* memo, char key) {
    PressKey(memo, Qt::Key_A + (key - 'a'), QString(QChar(key)));
}

// Keys typed one by one, which no realistic message holds.
const QString kTyped = QStringLiteral("qzxj");

// Start: the window made with the message of the previous run, shown, a key
// typed and handled; then until the preview shows that key.
void BM_StartWithLongMessage(benchmark::State& state) {
    const QString message = bench::EditorMessage(qsizetype(state.range(0)) << 20);
    BenchProgramFolder folder(message);
    double untilPreviewed = 0;
    double longest = 0;
    for (auto _ : state) {
        Window w;
        Stalls stalls;
        QElapsedTimer timer;
        timer.start();
        stalls.Step([&] {
            Open(w);
            QCoreApplication::processEvents();
        });
        stalls.Step([&] { TypeKey(w.Memo(), 'q'); });
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        for (const QChar key : kTyped.mid(1)) {
            stalls.Step([&] { TypeKey(w.Memo(), char(key.unicode())); });
        }
        stalls.UntilPreviewed(*w.fm, kTyped);
        untilPreviewed += timer.nsecsElapsed() / 1e6;
        longest = std::max(longest, stalls.Longest());
        state.PauseTiming();
        w.fm.reset();
        w.dm.reset();
        state.ResumeTiming();
    }
    state.counters["previewed_ms"] = untilPreviewed / double(state.iterations());
    state.counters["longest_ms"] = longest;
}

// Open (the text read is put in whole) and paste (from the clipboard, as the
// user pastes), each with a key typed after it; the preview follows.
void OpenOrPaste(benchmark::State& state, bool paste) {
    const QString message = bench::EditorMessage(qsizetype(state.range(0)) << 20);
    BenchProgramFolder folder;
    Window w;
    Open(w);
    QCoreApplication::processEvents();
    double untilPreviewed = 0;
    double longest = 0;
    int round = 0;
    for (auto _ : state) {
        Stalls stalls;
        const QString marker = QStringLiteral("zz%1zz").arg(++round);
        const QString text = message + marker;
        if (paste) {
            // Copied elsewhere before the paste is timed.
            QApplication::clipboard()->setText(text);
        }
        QElapsedTimer timer;
        timer.start();
        stalls.Step([&] {
            if (paste) {
                w.Memo()->selectAll();
                w.Memo()->paste();
            } else {
                w.Memo()->SetText(text);
            }
        });
        stalls.Step([&] { TypeKey(w.Memo(), 'q'); });
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        stalls.UntilPreviewed(*w.fm, marker);
        untilPreviewed += timer.nsecsElapsed() / 1e6;
        longest = std::max(longest, stalls.Longest());
    }
    state.counters["previewed_ms"] = untilPreviewed / double(state.iterations());
    state.counters["longest_ms"] = longest;
}

void BM_OpenLongMessage(benchmark::State& state) {
    OpenOrPaste(state, false);
}

void BM_PasteLongMessage(benchmark::State& state) {
    OpenOrPaste(state, true);
}

// A key typed half-way down, with the events that follow it handled as they
// come; the preview catches up in the background.
void BM_KeystrokeInLongMessage(benchmark::State& state) {
    BenchProgramFolder folder(bench::EditorMessage(qsizetype(state.range(0)) << 20));
    Window w;
    Open(w);
    w.fm->PreviewRefresh().FlushPreview();
    QCoreApplication::processEvents();
    const QString text = w.Memo()->Text();
    w.Memo()->SetSelStart(int(text.indexOf(u'\n', text.size() / 2) + 1));
    Stalls stalls;
    bool typed = false;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        stalls.Step(
            [&] { typed ? PressKey(w.Memo(), Qt::Key_Backspace, {}) : TypeKey(w.Memo(), 'x'); });
        stalls.Step([] { QCoreApplication::processEvents(); });
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        typed = !typed;
    }
    state.counters["longest_ms"] = stalls.Longest();
}

// The same once the preview has taken the message in and laid all of it
// out, as when one types on after a pause: each key is patched into the
// preview. The CPU time is the window's thread's alone, per key.
void BM_KeystrokeInLaidOutLongMessage(benchmark::State& state) {
    const QString marker = QStringLiteral("zzend");
    BenchProgramFolder folder(bench::EditorMessage(qsizetype(state.range(0)) << 20) + marker);
    Window w;
    Open(w);
    while (!w.fm->PreviewDocument().contains(marker) || w.fm->FrmPreview()->ReadingAside() ||
           w.fm->FrmPreview()->LayingOut()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const QString text = w.Memo()->Text();
    w.Memo()->SetSelStart(int(text.indexOf(u'\n', text.size() / 2) + 1));
    bool typed = false;
    double cpu = 0;
    for (auto _ : state) {
        const double before = ThreadCpuMs();
        bench::TypeOrTakeBack(*w.fm, *w.Memo(), typed);
        QCoreApplication::processEvents();
        cpu += ThreadCpuMs() - before;
    }
    state.counters["window_cpu_ms"] = cpu / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_StartWithLongMessage)
    ->Arg(5)
    ->Arg(20)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLongMessage)
    ->Arg(5)
    ->Arg(20)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteLongMessage)
    ->Arg(5)
    ->Arg(20)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeInLongMessage)
    ->Arg(5)
    ->Arg(20)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeInLaidOutLongMessage)->Arg(5)->Iterations(40)->Unit(benchmark::kMillisecond);
