#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the
# data-file fuzzer for a bounded short time on its seed corpus, the program
# under the sanitizers with random input for a simulated day, then the unit
# and window tests under CTest (windows offscreen).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
"$root/scripts/fuzz.sh" "${MOLK_FUZZ_SECONDS:-30}"
# The program under the sanitizers, worked at random for a simulated day.
"$root/scripts/monkey.sh" "${MOLK_MONKEY_HOURS:-24}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$root/build" --output-on-failure --parallel "${MOLK_JOBS:-$(nproc)}"
