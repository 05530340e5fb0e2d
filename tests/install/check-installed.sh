#!/usr/bin/env bash
# Checks an installed game under PREFIX (a `cmake --install` prefix, or usr/ of an unpacked
# package) as a player's machine would run it: from another folder, with no HOLESHOT_DATA and
# far from the build folder, a headless race on every track and a shot game give full reports;
# the desktop entry, metadata, icons, manual page and licence are in place. Without its data the
# program says so and exits 5.
#   check-installed.sh PREFIX APP_ID
set -euo pipefail
prefix=$(cd "$1" && pwd)
app_id=$2
game="$prefix/bin/holeshot"
work=$(mktemp -d "${TMPDIR:-/tmp}/holeshot-installed-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
unset HOLESHOT_DATA
export XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy
fail() { echo "check-installed: $*" >&2; exit 1; }

for f in "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
         share/icons/hicolor/scalable/apps/holeshot.svg share/man/man6/holeshot.6.gz \
         share/doc/holeshot/copyright share/holeshot/deployment.json share/holeshot/tracks; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/holeshot.png"
  [ -f "$png" ] || fail "missing icon $png"
  python3 - "$png" "$size" <<'PY' || fail "$png is not a ${size}x${size} PNG"
import struct, sys
head = open(sys.argv[1], 'rb').read(24)
w, h = struct.unpack('>II', head[16:24])
sys.exit(0 if head[:8] == b'\x89PNG\r\n\x1a\n' and w == h == int(sys.argv[2]) else 1)
PY
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
else
  echo "check-installed: desktop-file-validate missing, entry not validated" >&2
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >&2 || fail "appstreamcli validate"
else
  echo "check-installed: appstreamcli missing, metadata not validated" >&2
fi

tracks=$("$game" --list-tracks --data-dir "$work/list")
[ -n "$tracks" ] || fail "no tracks listed"
for track in $tracks; do
  "$game" --headless --race "$track" --mode Arcade --players 1 --difficulty 1 --bot --seed 5 --report json \
    >"$work/race.json" 2>"$work/race.err" || fail "the race on $track exited $?: $(cat "$work/race.err")"
  python3 - "$work/race.json" "$track" <<'PY' || fail "the race on $track gave no full report"
import json, sys
r = json.load(open(sys.argv[1]))
race = r["race"]
ok = (r["log_errors"] == 0 and race["track"] == sys.argv[2] and race["finished"] and len(race["cars"]) == 4
      and all(c["finished"] and c["time_ms"] > 0 for c in race["cars"]))
sys.exit(0 if ok else 1)
PY
done
"$game" --headless --scene Main --bot --frames 3600 --seed 7 --report json >"$work/shot.json" 2>"$work/shot.err" ||
  fail "the shot game exited $?: $(cat "$work/shot.err")"
[ ! -s "$work/shot.err" ] || fail "the shot game wrote on stderr: $(cat "$work/shot.err")"
python3 - "$work/shot.json" <<'PY' || fail "the shot game gave no full report"
import json, sys
r = json.load(open(sys.argv[1]))
sys.exit(0 if r["log_errors"] == 0 and r["scene"] == "Main" and r["shot"]["holes"] > 0 else 1)
PY
grep -q "warning: " "$XDG_STATE_HOME/holeshot/holeshot.log" || fail "the log file holds no warning lines"

# The data moved away: one clear line and exit 5, not a game without tracks.
mv "$prefix/share/holeshot" "$work/moved-data"
set +e
"$game" --headless --frames 10 --data-dir "$work/nodata" 2>"$work/nodata.err"
code=$?
set -e
mv "$work/moved-data" "$prefix/share/holeshot"
[ "$code" -eq 5 ] || fail "without its data the game exited $code"
grep -q "no game data in $prefix/share/holeshot" "$work/nodata.err" || fail "unclear: $(cat "$work/nodata.err")"
echo "check-installed: $(echo $tracks | wc -w) races and a shot game ran from $prefix"
