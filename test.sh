#!/usr/bin/env bash
# ./test.sh   installs what is missing, builds, and runs every test headless.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/setup.sh"
build
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox"
cd "$BUILD"
# Twice as many tests as cores: several spend seconds waiting on a lock or a timer.
ctest --output-on-failure -j "$(( $(nproc) * 2 ))"
