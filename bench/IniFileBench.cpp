// Reading a settings file: time must grow with the file's length alone, so a
// file of many keys (a toolbar layout, a long list kept by a dialog) or of
// many sections reads as quickly per key as a small one.

#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>

#include "app/IniFile.h"

namespace {

QString SettingsText(int keys, int keysPerSection) {
    QString text;
    for (int i = 0; i < keys; ++i) {
        if (i % keysPerSection == 0) {
            text += QStringLiteral("[Section %1]\n").arg(i / keysPerSection);
        }
        text += QStringLiteral("Item%1.Caption = value number %1\n").arg(i);
    }
    return text;
}

// All keys in one section, and then one section per key.
void BM_ParseIni(benchmark::State& state, int keysPerSection) {
    const int keys = int(state.range(0));
    const QString text = SettingsText(keys, keysPerSection == 0 ? keys : keysPerSection);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TIniFile::Parse(text));
    }
    state.SetComplexityN(keys);
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK_CAPTURE(BM_ParseIni, one_section, 0)
    ->RangeMultiplier(2)
    ->Range(5000, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_ParseIni, section_per_key, 1)
    ->RangeMultiplier(2)
    ->Range(5000, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The whole read of a 40k-key file from disk, decoding included.
void BM_ReadIniFile(benchmark::State& state) {
    QTemporaryDir dir;
    TIniFile ini = TIniFile::Parse(SettingsText(40000, 40000));
    const QString path = dir.filePath(QStringLiteral("quillora.ini"));
    ini.Write(path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TIniFile::Read(path));
    }
}
BENCHMARK(BM_ReadIniFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
