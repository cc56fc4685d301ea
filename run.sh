#!/usr/bin/env bash
# ./run.sh        builds and starts the back office POS
# ./run.sh till   builds and starts the cashier program tillfront
# The shop lives in the current folder (data/data.mdb); a new one is made on first use.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/setup.sh"
build
if [ ! -f data/data.mdb ]; then
  "$BUILD/bin/makedb" "$PWD"
fi
# The web page engine refuses to start its sandbox as root (a root shell on a fresh machine).
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if [ "${1:-}" = "till" ]; then
  exec "$BUILD/bin/tillfront"
fi
exec "$BUILD/bin/POS"
