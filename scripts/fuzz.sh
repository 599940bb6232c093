#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for the given
# number of seconds (default 60) on its seed corpus in fuzz/corpus/<name>/
# and on the seeds the build makes for it (build-fuzz/fuzz/seeds/<name>/).
# Any sanitizer report, undefined behaviour included, ends the target's run
# with its finding and fails the script.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DMOLK_FUZZ=ON -DMOLK_GUI=OFF -DMOLK_TESTS=OFF -DMOLK_BENCH=OFF
cmake --build "$root/build-fuzz" --parallel "${MOLK_JOBS:-$(nproc)}"
export ASAN_OPTIONS="abort_on_error=1:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
shopt -s nullglob
for exe in "$root"/build-fuzz/fuzz/*_fuzz; do
  name="$(basename "$exe")"
  seeds=("$root/fuzz/corpus/${name%_fuzz}")
  made="$root/build-fuzz/fuzz/seeds/${name%_fuzz}"
  if [ -d "$made" ]; then seeds+=("$made"); fi
  work="$root/build-fuzz/corpus-$name"
  mkdir -p "$work"
  echo "fuzzing $name for ${seconds}s"
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" "${seeds[@]}"
done
