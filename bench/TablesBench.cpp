#include <benchmark/benchmark.h>

#include <QSpinBox>

#include "tables/Frm_Tables.h"
#include "tables/TableMarkup.h"

namespace {

// The builder shown at the docked panel's width, its grid grown to n by n and
// painted, then taken back to one cell: what the user waits for when typing a
// count, up to the bound on Rows and Columns.
void ResizeAndPaintTheGrid(benchmark::State& state) {
    const int n = int(state.range(0));
    TFrmTables frame;
    frame.resize(196, 400);
    frame.show();
    for (auto _ : state) {
        frame.RowsEdit()->setValue(n);
        frame.ColumnsEdit()->setValue(n);
        frame.repaint();
        frame.RowsEdit()->setValue(1);
        frame.ColumnsEdit()->setValue(1);
        frame.repaint();
    }
}
BENCHMARK(ResizeAndPaintTheGrid)
    ->Arg(10)
    ->Arg(TFrmTables::kMaxCount)
    ->Unit(benchmark::kMillisecond);

// The markup of the largest grid, every cell filled.
void BuildTheLargestTable(benchmark::State& state) {
    const int n = TFrmTables::kMaxCount;
    TGridCells cells(n, n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            cells.SetCell(r, c, QStringLiteral(" cell %1.%2 ").arg(r).arg(c));
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildTable(cells));
    }
}
BENCHMARK(BuildTheLargestTable)->Unit(benchmark::kMillisecond);

}  // namespace
