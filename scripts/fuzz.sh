#!/usr/bin/env bash
# Builds the note format's fuzz targets with clang into build/fuzz and fuzzes each of them
# for MINUTES minutes (default 1): scripts/fuzz.sh [MINUTES] [TARGET...]
# Inputs found go to build/fuzz/corpus/TARGET, failing inputs to build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-1}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(markdown_block_fuzzer markdown_inline_fuzzer html_paste_fuzzer
             format_idempotence_fuzzer note_pieces_fuzzer)
fi

build=build/fuzz
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ \
      -DZOREL_BUILD_FUZZ=ON -DZOREL_BUILD_TESTS=OFF -DZOREL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

mkdir -p "$build/findings"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
for target in "${targets[@]}"; do
    case "$target" in
        html_paste_fuzzer) seeds=fuzz/corpus/html ;;
        *) seeds=fuzz/corpus/markdown ;;
    esac
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    echo "== $target: $minutes min"
    # A finding ends the target's run; the log keeps what it printed.
    "$build/fuzz/$target" -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 \
        -max_len=16384 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        "$corpus" "$seeds" fuzz/regressions >"$build/$target.log" 2>&1 || true
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|^SUMMARY|Test unit written' \
        "$build/$target.log" || true
done
echo "== findings:"
ls "$build/findings"
