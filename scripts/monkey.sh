#!/usr/bin/env bash
# The random-input test of the program under AddressSanitizer and
# UndefinedBehaviorSanitizer: builds the program and the test driver with
# the sanitizers into build-asan/ and works the main window on the built-in
# section at random (console keys, clicks, pace keys, every box answered)
# for the given simulated hours at x 500 (default 24), offscreen.
#   scripts/monkey.sh [hours] [seed]
# Any sanitizer report (a leak at the end included) fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
hours="${1:-24}"
seed="${2:-1}"
build="$root/build-asan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMOLK_SANITIZE=ON -DMOLK_TESTS=OFF -DMOLK_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${MOLK_JOBS:-$(nproc)}" --target molk molk_monkey builtin_section
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
echo "random input for ${hours} simulated hours, seed ${seed}"
"$build/monkey/molk_monkey" --run "$build/run" --hours "$hours" --seed "$seed" --max-seconds 1800
