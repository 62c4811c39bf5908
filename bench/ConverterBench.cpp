// Ib2Html on realistic messages of 10 KB, 100 KB and 1 MB, and on the texts a
// user can paste that make a backtracking converter take quadratic time.
// Build the release preset and run build-release/bench/bench_converter.

#include <benchmark/benchmark.h>
#include <string>

#include "bench/RealisticMessage.h"
#include "markup/converter/Ib2HtmlStages.h"
#include "markup/converter/U_Ib2Html.h"

namespace {

constexpr const char* kBase = "http://img.korvane.example";

std::string Repeat(const std::string& piece, std::size_t size) {
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() < size) {
        text += piece;
    }
    return text;
}

void Convert(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Ib2Html(text, kBase));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}

void BM_Realistic(benchmark::State& state) {
    Convert(state, bench::RealisticMessage(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_Realistic)->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// The same messages through the plain rule-by-rule passes, for comparison.
void BM_RealisticRuleByRule(benchmark::State& state) {
    const std::string text = bench::RealisticMessage(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ib2html::Ib2HtmlRuleByRule(text, kBase));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RealisticRuleByRule)
    ->Arg(10 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

// Openers repeated with nothing closing them: 1 MB must take about ten times
// as long as 100 KB.
void BM_Adversarial(benchmark::State& state, const char* piece) {
    Convert(state, Repeat(piece, static_cast<std::size_t>(state.range(0))));
}
BENCHMARK_CAPTURE(BM_Adversarial, hidden, "[#]")
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Adversarial, no, "[no]")
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Adversarial, url, "[url=")
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Adversarial, email, "[email=")
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Adversarial, color, "[color=")
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Adversarial, ampersand, "&")
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

// Values holding "[" make the tag rules interact, which the rule-by-rule
// passes convert: still linear.
BENCHMARK_CAPTURE(BM_Adversarial, interacting_values, "[url=[b]")
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
// The same with pairs: an [img] waits on the [url] after it.
BENCHMARK_CAPTURE(BM_Adversarial, waiting_pairs, "[img][url]")
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

// Short tags whose HTML is many times longer: 1 MB of quote openers is 52 MB
// of HTML, of table openers 17 MB, of smiles 24 MB.
BENCHMARK_CAPTURE(BM_Adversarial, quote, "[q]")
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Adversarial, table, "[table]")
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Adversarial, smile, ":)")
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

// Quote openers, then one tag at the very end that makes the rules interact:
// the converter must not write the long HTML twice over.
void BM_AdversarialThen(benchmark::State& state, const char* piece, const char* last) {
    Convert(state, Repeat(piece, static_cast<std::size_t>(state.range(0))) + last);
}
BENCHMARK_CAPTURE(BM_AdversarialThen, quote_then_interacting_value, "[q]", "[url=[b]]")
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdversarialThen, table_then_waiting_pair, "[table]", "[img][url]x[/img]")
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
