#!/usr/bin/env bash
# Takes every window at display scales 1, 1.5 and 2, and at scale 1 with a
# dark desktop theme, into docs/screenshots/<variant>/ (main-window.png,
# options-dialog.png, dictionary-editor.png), through
# tools/screenshot-main-window.sh.
#   tools/screenshots.sh [BUILD_DIR]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/release}
for variant in scale-1 scale-1.5 scale-2 dark; do
  scale=${variant#scale-}
  dark=0
  if [ "$variant" = dark ]; then
    scale=1
    dark=1
  fi
  QUILLRUSH_SHOT_SCALE=$scale QUILLRUSH_SHOT_DARK=$dark \
    tools/screenshot-main-window.sh "$build" "docs/screenshots/$variant/main-window.png"
done
