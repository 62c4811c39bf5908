// Ib2Html on realistic messages of 10 KB, 100 KB and 1 MB, and on the texts a
// user can paste that make a backtracking converter take quadratic time.
// Build the release preset and run build-release/bench/bench_converter.

#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

#include "markup/Ib2HtmlStages.h"
#include "markup/U_Ib2Html.h"

namespace {

constexpr const char* kBase = "http://img.korvane.example";

// A forum message as users write them: Latin and Cyrillic paragraphs with CR
// LF breaks, bold and italic runs, links and bare addresses, quotes, code,
// lists, tables, colours, smiles and ampersands. The same text every run.
std::string RealisticMessage(std::size_t size) {
    std::mt19937 random(1234);
    const std::vector<std::string> latin = {
        "the",       "editor", "forum", "message", "preview", "quickly", "shows",
        "markup",    "and",    "we",    "wrote",   "about",   "this",    "thread",
        "yesterday", "please", "read",  "again",   "version", "update",  "works",
        "fine",      "on",     "my",    "machine", "thanks",  "for",     "help"};
    const std::vector<std::string> cyrillic = {
        "привет", "форум", "сообщение", "спасибо", "очень", "хорошо", "работает",   "версия",
        "как",    "это",   "сделать",   "вчера",   "тема",  "ответ",  "пожалуйста", "смотри"};
    const auto pick = [&](const std::vector<std::string>& words) {
        return words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(random)];
    };
    const auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    const auto sentence = [&](bool russian) {
        std::string s;
        const int words = std::uniform_int_distribution<int>(6, 16)(random);
        for (int w = 0; w < words; ++w) {
            if (w > 0) {
                s += ' ';
            }
            const std::string word = pick(russian ? cyrillic : latin);
            if (chance(4)) {
                s += "[b]" + word + "[/b]";
            } else if (chance(3)) {
                s += "[i]" + word + "[/i]";
            } else if (chance(2)) {
                s += "[color=#C00000]" + word + "[/color]";
            } else {
                s += word;
            }
            if (chance(2)) {
                s += chance(50) ? " :)" : " :(";
            }
            if (chance(1)) {
                s += " & co";
            }
        }
        return s + (chance(20) ? "!" : ".");
    };

    std::string text;
    text.reserve(size + 4096);
    int topic = 0;
    while (text.size() < size) {
        const bool russian = chance(40);
        switch (std::uniform_int_distribution<int>(0, 11)(random)) {
            case 0:
                text += "[quote]" + sentence(russian) + "\r\n" + sentence(russian) + "[/quote]\r\n";
                break;
            case 1:
                text +=
                    "[code]for (int i = 0; i < n; ++i) {\r\n    sum += a[i] * 2;\r\n}[/code]\r\n";
                break;
            case 2:
                text += "[list]\r\n[*]" + sentence(russian) + "\r\n[*]" + sentence(russian) +
                        "\r\n[/list]\r\n";
                break;
            case 3:
                text +=
                    "[table]Name[tab]Value[tab]Note\r\n[tr]alpha[tab]1[tab] "
                    "\r\n[tr]beta[tab]2[tab]" +
                    pick(latin) + "[/table]\r\n";
                break;
            case 4:
                ++topic;
                text += "See [url=http://forum.korvane.example/topic" + std::to_string(topic) +
                        "]" + sentence(russian) +
                        "[/url] and http://www.example.com/page?id=" + std::to_string(topic) +
                        "&lang=en for details.\r\n";
                break;
            case 5:
                text += "[url]http://img.example.org/pic" + std::to_string(topic) +
                        ".png[/url] [email]user@example.com[/email] Tom & Jerry &amp; friends\r\n";
                break;
            default:
                text += sentence(russian) + ' ' + sentence(russian) + ' ' + sentence(!russian) +
                        "\r\n\r\n";
        }
    }
    return text;
}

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
    Convert(state, RealisticMessage(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_Realistic)->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// The same messages through the plain rule-by-rule passes, for comparison.
void BM_RealisticRuleByRule(benchmark::State& state) {
    const std::string text = RealisticMessage(static_cast<std::size_t>(state.range(0)));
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

}  // namespace

BENCHMARK_MAIN();
