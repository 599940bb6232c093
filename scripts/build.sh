#!/usr/bin/env bash
# Configures and builds the simulator, its tools and tests into build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --parallel "${MOLK_JOBS:-$(nproc)}"
