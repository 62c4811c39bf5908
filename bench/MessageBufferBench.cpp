#include <benchmark/benchmark.h>

#include "editor/MessageBuffer.h"

namespace {

// A message of about 1 MB: lines of forum text, each with an emoji.
QString BigMessage(int lines) {
    QString text;
    for (int line = 0; line < lines; ++line) {
        text +=
            QStringLiteral("[b]line %1[/b] with some words and a smile \U0001F600\r\n").arg(line);
    }
    return text;
}

class BigBuffer {
public:
    explicit BigBuffer(int lines) {
        buffer.SetText(BigMessage(lines));
        length = int(buffer.Text().size());
    }
    TMessageBuffer buffer;
    int length = 0;
};

// Reading and setting the selection near the end of the text, where a scan
// from the start would cost the most.
void SelectNearTheEnd(benchmark::State& state) {
    BigBuffer big(int(state.range(0)));
    int offset = big.length - 100;
    for (auto _ : state) {
        big.buffer.SetSelStart(offset);
        big.buffer.SetSelLength(10);
        benchmark::DoNotOptimize(big.buffer.SelStart() + big.buffer.SelLength());
        offset = offset == big.length - 100 ? big.length - 200 : big.length - 100;
    }
}
BENCHMARK(SelectNearTheEnd)->Arg(1000)->Arg(20000);

// What a Format command costs on a big message: each round wraps a word a
// little further up, so that no line grows without end.
void WrapNearTheEnd(benchmark::State& state) {
    BigBuffer big(int(state.range(0)));
    int offset = big.length;
    for (auto _ : state) {
        offset = offset > 1000 ? offset - 60 : big.length - 60;
        big.buffer.SetSelStart(offset);
        big.buffer.SetSelLength(4);
        big.buffer.WrapSelection(QStringLiteral("[i]"), QStringLiteral("[/i]"), QString(), true);
    }
}
BENCHMARK(WrapNearTheEnd)->Arg(1000)->Arg(20000);

// The whole text, read after every change by the preview.
void WholeText(benchmark::State& state) {
    BigBuffer big(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(big.buffer.Text());
    }
    state.SetBytesProcessed(state.iterations() * big.length * 2);
}
BENCHMARK(WholeText)->Arg(1000)->Arg(20000);

}  // namespace
