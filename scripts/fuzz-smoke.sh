#!/usr/bin/env bash
# A short run of every libFuzzer target on its committed seed corpus: a few
# seconds each, to show that the targets still build, take their seeds and
# find nothing new at once. Installs clang and its runtimes when missing (as
# scripts/setup.sh installs packages) and builds the `fuzz` preset into
# build-fuzz/. The test command runs none of this.
#   scripts/fuzz-smoke.sh [SECONDS_PER_TARGET] [TARGET...]
# SECONDS_PER_TARGET defaults to 10; TARGET is a name such as fuzz_ini.
# Seeds live in fuzz/corpus/TARGET/ and are only read: what a run finds goes
# to build-fuzz/corpus/TARGET/, a failing input to build-fuzz/artifacts/TARGET/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-10}
[ $# -gt 0 ] && shift
case "$seconds" in
  '' | *[!0-9]*)
    echo "fuzz-smoke: SECONDS_PER_TARGET must be a whole number, not \"$seconds\"" >&2
    exit 2
    ;;
esac

QUILLORA_WITH_FUZZ=1 QUILLORA_PRESET=fuzz "$here/scripts/setup.sh"
cd "$here"

# Each target's libFuzzer options: its dictionary and the input length its
# reader is meant for, as fuzz/CMakeLists.txt lists them.
options_of() {
  case "$1" in
    fuzz_ib2html | fuzz_line_scan) echo "-dict=fuzz/ib2html.dict -max_len=4096" ;;
    fuzz_ini | fuzz_tag_catalogue) echo "-dict=fuzz/ini.dict -max_len=4096" ;;
    fuzz_message_file) echo "-max_len=4096" ;;
    fuzz_collection_table) echo "-dict=fuzz/collection_table.dict" ;;
    fuzz_lngfile) echo "-dict=fuzz/lngfile.dict -max_len=2048" ;;
    *) return 1 ;;
  esac
}

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for dir in fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi

failed=()
for target in "${targets[@]}"; do
  if ! options=$(options_of "$target"); then
    echo "fuzz-smoke: no fuzz target \"$target\"" >&2
    exit 2
  fi
  work=build-fuzz/corpus/$target
  artifacts=build-fuzz/artifacts/$target
  mkdir -p "$work" "$artifacts"
  echo "fuzz-smoke: $target for ${seconds}s"
  # The first folder is the one libFuzzer adds to; the committed seeds come second.
  # shellcheck disable=SC2086
  if build-fuzz/fuzz/"$target" $options -timeout=10 -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "fuzz/corpus/$target" \
    >"build-fuzz/$target.log" 2>&1; then
    grep -E '^(stat::number_of_executed_units|Done)' "build-fuzz/$target.log" | sed 's/^/  /' || true
  else
    failed+=("$target")
    tail -n 30 "build-fuzz/$target.log" >&2
    echo "fuzz-smoke: $target FAILED; its log is build-fuzz/$target.log, the input in $artifacts/" >&2
  fi
done

if ((${#failed[@]})); then
  echo "fuzz-smoke: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz-smoke: all ${#targets[@]} targets ran ${seconds}s each without a finding"
