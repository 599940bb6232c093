#!/usr/bin/env bash
# Installs what is needed, builds, and starts the simulator on the bundled
# sample section.  The program runs in build/run, which holds data.dat,
# Molk.bmp and Sound/ (the build puts them there); Save.sav and the graph
# pictures are written there as well.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root/build/run"
exec "$root/build/console/molk" "$@"
