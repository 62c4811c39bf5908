// Reading a settings file: time must grow with the file's length alone, so a
// file of many keys (a toolbar layout, a long list kept by a dialog) or of
// many sections reads as quickly per key as a small one. The same for saving
// a section key by key, as the main window saves its property set at exit,
// and for reading a language file, whose names are looked up as they come.
// The editor's own settings file holds some 400 keys and a shipped language
// file some 200 texts: the sizes run from there (1x) to 10x and 100x.

#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>

#include "app/IniFile.h"
#include "app/LngFile.h"
#include "app/PropStorMan.h"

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

// Saving every key of one section by name: the file read, each key set, the
// file written when it changed (it does each time).
void BM_SaveSectionKeyByKey(benchmark::State& state) {
    const int keys = int(state.range(0));
    const QString section = QStringLiteral("Section 0");
    QTemporaryDir dir;
    TPropStorMan store;
    store.SetFileName(dir.filePath(QStringLiteral("quillora.ini")));
    TIniFile::Parse(SettingsText(keys, keys)).Write(store.FileName());
    int round = 0;
    for (auto _ : state) {
        const QString value = QString::number(++round);
        store.Modify([&](TIniFile& ini) {
            const TNameValueList set = ini.Section(section);
            for (const auto& entry : set.Entries()) {
                ini.SetValue(section, entry.name, value);
            }
        });
    }
    state.SetComplexityN(keys);
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_SaveSectionKeyByKey)
    ->Arg(400)
    ->Arg(4000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A language file of texts numbered in units of 50, and one constant for
// every two texts: constants are the names looked up among those before.
QString LanguageText(int texts) {
    QString text = QStringLiteral("LANGID=1031\r\nAuthor=Bench\r\n");
    for (int i = 0; i < texts; ++i) {
        if (i % 50 == 0) {
            text += QStringLiteral("[Unit%1]\r\n").arg(i / 50);
        }
        text += QStringLiteral("%1=Text number %1\\nwith a second line\r\n").arg(i % 50 + 1);
    }
    text += QStringLiteral("[$CONSTANTS]\r\n");
    for (int i = 0; i < texts / 2; ++i) {
        text += QStringLiteral("msg_Constant%1=Constant %1\r\n").arg(i);
    }
    return text;
}

void BM_ParseLanguageFile(benchmark::State& state) {
    const int texts = int(state.range(0));
    const QString text = LanguageText(texts);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseLngText(text));
    }
    state.SetComplexityN(texts);
    state.SetItemsProcessed(state.iterations() * texts);
}
BENCHMARK(BM_ParseLanguageFile)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
