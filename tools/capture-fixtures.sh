#!/usr/bin/env bash
# Captures the practice board fixtures under tests/data/fixtures: builds the
# screenshot checker, then runs tools/capture_fixtures.py on a private X
# display (tests/e2e/run-e2e.sh starts and stops Xvfb, openbox and trayer).
#
#   tools/capture-fixtures.sh [BUILD_DIR]     (default: build)
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "capture-fixtures: $build is not a configured build directory" >&2
  exit 2
fi
cmake --build "$build" --target e2e_board_check
checker=$(cd "$build" && pwd)/tests/e2e/e2e_board_check
exec "$repo/tests/e2e/run-e2e.sh" python3 "$repo/tools/capture_fixtures.py" --checker "$checker" \
  --out "$repo/tests/data/fixtures"
