#!/usr/bin/env bash
# Builds the benchmarks in the optimised `release` tree (build-release/) and
# runs them, each with repetitions so that a median can be quoted: figures
# for bench/RESULTS.md. The test command runs none of this. Machine noise
# matters: run it on an otherwise idle machine, and compare medians.
#   scripts/bench.sh [BENCHMARK...]       e.g. scripts/bench.sh bench_converter
# Without names every benchmark runs (this takes a while). Results go to
# build-release/bench-results/DATE/: NAME.json (Google Benchmark's JSON),
# NAME.txt (its console table, aggregates only) and medians.txt, the median
# lines of all of them, with the machine they ran on at the top.
# BENCH_REPETITIONS (default 5) sets the repetitions.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
repetitions=${BENCH_REPETITIONS:-5}

QUILLORA_PRESET=release QUILLORA_BUILD_PRESET=bench "$here/scripts/setup.sh"
cd "$here"

bin=build-release/bench
out=build-release/bench-results/$(date +%Y-%m-%d-%H%M%S)
mkdir -p "$out"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for exe in "$bin"/bench_*; do
    [ -x "$exe" ] && names+=("$(basename "$exe")")
  done
fi

{
  echo "date: $(date '+%Y-%m-%d %H:%M')"
  echo "commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
  echo "cores (nproc): $(nproc)"
  echo "cpu: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
  echo "build: release preset ($(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' build-release/CMakeCache.txt))"
  echo "load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "repetitions: $repetitions"
  echo
} >"$out/medians.txt"

# The start probe is no Google Benchmark: it times whole processes, so it is
# timed here from outside, from the process's start to its first paint.
start_probe() {
  local folder runs=() start end
  folder=$(mktemp -d)
  cp -r data/. "$folder"
  for kind in bare editor; do
    runs=()
    for _ in $(seq "$repetitions"); do
      start=$(date +%s%N)
      if [ "$kind" = bare ]; then
        "$bin/bench_start_probe" bare painted 2>/dev/null
      else
        "$bin/bench_start_probe" editor "$folder" painted 2>/dev/null
      fi
      end=$(date +%s%N)
      runs+=($(((end - start) / 1000000)))
    done
    printf '%s\n' "${runs[@]}" | sort -n | awk -v kind="$kind" \
      '{ a[NR] = $1 } END { printf "start_%s_to_first_paint_median %d ms (of %d runs)\n", kind, a[int((NR + 1) / 2)], NR }'
  done
  rm -rf "$folder"
}

for name in "${names[@]}"; do
  exe=$bin/$name
  if [ ! -x "$exe" ]; then
    echo "bench: no benchmark $exe" >&2
    exit 2
  fi
  echo "bench: $name"
  echo "== $name" >>"$out/medians.txt"
  if [ "$name" = bench_start_probe ]; then
    start_probe | tee "$out/$name.txt" >>"$out/medians.txt"
    continue
  fi
  "$exe" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json >"$out/$name.txt"
  grep -E '_median|_BigO|_RMS' "$out/$name.txt" >>"$out/medians.txt" || true
done
echo "bench: results in $out/ (medians: $out/medians.txt)"
