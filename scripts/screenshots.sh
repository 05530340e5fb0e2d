#!/usr/bin/env bash
# Takes the store screenshots listed in packaging/screenshots.txt with the release build under
# a virtual display, into build/screenshots/NAME.png (1280x720). Serve them at an address and
# configure with -DHOLESHOT_SCREENSHOT_URL=ADDRESS to list them in the AppStream metadata.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >&2
cmake --build --preset release -j "${JOBS:-3}" --target holeshot >&2
mkdir -p build/screenshots
while IFS=$'\t' read -r name options caption; do
  case "$name" in ''|'#'*) continue ;; esac
  settings=$(mktemp -d)
  # shellcheck disable=SC2086  # the options are words
  xvfb-run -a -s "-screen 0 1280x720x24" build/release/holeshot --size 1280x720 --data-dir "$settings" \
    $options --screenshot "build/screenshots/$name.png" >/dev/null
  rm -rf "$settings"
  echo "build/screenshots/$name.png: $caption"
done < packaging/screenshots.txt
