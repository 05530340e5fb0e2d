#!/usr/bin/env bash
# The layering check on a copy of the sources: the copy as it is passes, and each case below
# plants one wrong-way include in a new file of the copy and expects the check to fail with a
# line that names the planted file and the reason.
# Usage: planted-includes.sh CHECK SRC
set -u
check=$1
src=${2%/}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src" "$work/src"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

out=$("$check" "$work/src" 2>&1) || fail "the unchanged copy does not pass: $out"

# FOLDER | INCLUDE LINE | what the check must say about it
while IFS='|' read -r folder include reason; do
  [ -z "$folder" ] && continue
  planted="$work/src/$folder/Planted.h"
  printf '#pragma once\n%s\n' "$include" > "$planted"
  out=$("$check" "$work/src" 2>&1)
  code=$?
  if [ $code -ne 1 ]; then
    fail "$folder: $include: exit code $code, not 1"
  elif ! printf '%s\n' "$out" | grep -qF "$folder/Planted.h:2: $include ($reason)"; then
    fail "$folder: $include: no line names it with \"$reason\":"$'\n'"$out"
  fi
  rm -f "$planted"
done <<'CASES'
engine/core|#include "platform/GameState.h"|the engine includes platform
engine/render|#include "shot/GameManager.h"|the engine includes shot
engine/ui|#include "scenes/Scenes.h"|the engine includes scenes
platform|#include "race/Game_Manager.h"|the platform includes race
platform/racingkit|#include "scenes/Scenes.h"|the platform includes scenes
platform|#include "engine/app/Application.h"|platform includes the application
race|#include "engine/app/Application.h"|race includes the application
progress|#include "shot/GameManager.h"|progress -> shot is not an allowed game edge
controls|#include "race/Game_Manager.h"|controls -> race is not an allowed game edge
shot|#include "scenes/Scenes.h"|a game folder includes the scenes
shot|#include <SDL2/SDL.h>|a backend header outside the engine
scenes|#include <box2d/box2d.h>|a backend header outside the engine
platform|#include <sqlite3.h>|a backend header outside the engine
CASES

# Circles: FOLDER includes TARGET, planted; the check must name FOLDER -> TARGET's folder as
# part of a circle. Three folders in a row are fine, the fourth include closes their circle;
# the last case closes the core <-> input circle the engine had.
circle() {
  local folder=$1 target=$2 edge=$3
  printf '#pragma once\n#include "%s"\n' "$target" > "$work/src/$folder/Planted.h"
  out=$("$check" "$work/src" 2>&1)
  if [ $? -ne 1 ] || ! printf '%s\n' "$out" | grep -qxF "  $edge"; then
    fail "$edge is not named as part of a circle:"$'\n'"$out"
  fi
}
printf '#pragma once\n#include "engine/physics2d/Planted.h"\n' > "$work/src/engine/audio/Planted.h"
printf '#pragma once\n#include "engine/physics3d/Planted.h"\n' > "$work/src/engine/physics2d/Planted.h"
"$check" "$work/src" >/dev/null 2>&1 || fail "engine/audio -> physics2d -> physics3d already fails"
circle engine/physics3d engine/audio/Planted.h "engine/physics3d -> engine/audio"
rm -f "$work/src/engine/audio/Planted.h" "$work/src/engine/physics2d/Planted.h" "$work/src/engine/physics3d/Planted.h"
circle engine/input engine/core/Time.h "engine/input -> engine/core"
rm -f "$work/src/engine/input/Planted.h"

[ $failures -eq 0 ] && echo "planted includes: all caught"
exit $((failures > 0))
