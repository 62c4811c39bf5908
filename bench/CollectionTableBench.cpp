// Reading a smile collection's table and finding its groups: time must grow
// with the table's length alone, however many groups it holds. The largest
// collection in use has some 200 smiles; the sizes run from there (1x) to 10x
// and 100x, with a group for every hundred smiles (200 groups at 100x, as many
// as the panel shows).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "app/TextCodec.h"
#include "smiles/CollectionTable.h"
#include "smiles/SmileCollection.h"

namespace {

// A table in the shipped collections' form: UTF-16 with a byte-order mark,
// three languages.
QByteArray TableBytes(int smiles) {
    QString table = QStringLiteral(
        "Group.English;Name.English;Group.Deutsch;Name.Deutsch;Group.Russian;Name.Russian;"
        "Link\r\n");
    for (int i = 0; i < smiles; ++i) {
        const int group = i / 100;
        table += QStringLiteral(
                     u"Group %1;Smile number %2;Gruppe %1;Smiley Nummer %2;"
                     u"Группа %1;Смайлик номер %2;smile%2\r\n")
                     .arg(group)
                     .arg(i);
    }
    return EncodeUtf16LeWithBom(table);
}

// What the panel reads when a collection is chosen: the table, its groups,
// the page of the first group.
void BM_OpenCollectionTable(benchmark::State& state) {
    const int smiles = int(state.range(0));
    const QByteArray bytes = TableBytes(smiles);
    const QString english = QStringLiteral("English");
    for (auto _ : state) {
        TCollectionTable table;
        table.Load(bytes, QStringLiteral("smiles/Bench.csv"));
        const QStringList groups = CollectionGroups(table, english);
        benchmark::DoNotOptimize(
            SmilesPage(table, QStringLiteral("Bench"), groups.first(), english));
    }
    state.SetComplexityN(smiles);
    state.SetItemsProcessed(state.iterations() * smiles);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_OpenCollectionTable)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// What the start makes of the forum's own collection: its table read and the
// smile map built from it. The shipped collection has 50 smiles.
void BM_ForumSmileMap(benchmark::State& state) {
    const int smiles = int(state.range(0));
    const QByteArray bytes = TableBytes(smiles);
    for (auto _ : state) {
        TCollectionTable table;
        table.Load(bytes, QStringLiteral("smiles/Korvane.csv"));
        benchmark::DoNotOptimize(ForumSmileMap(table));
    }
    state.SetItemsProcessed(state.iterations() * smiles);
}
BENCHMARK(BM_ForumSmileMap)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
