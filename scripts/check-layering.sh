#!/usr/bin/env bash
# The include layering of the sources: arrows point one way,
#   main.cpp, scenes -> game folders -> platform -> engine
# and fails, naming every offending line, when
#   - an engine file includes a platform, game or scene header;
#   - a platform file includes a game or scene header;
#   - a game file includes a scene header, or another game folder along an edge that
#     GAME_EDGES below does not list;
#   - a platform or game file includes the application (engine/app);
#   - a platform, game or scene file includes a backend header (SDL, GL, Box2D, Bullet, SQLite);
#   - folders include each other in a circle (engine/core and engine/input, say); the engine's
#     and the platform's subfolders count as folders of their own.
# Usage: check-layering.sh [SRC]   (SRC defaults to src)
set -u
src=${1:-src}
src=${src%/}
if [ ! -d "$src/engine" ]; then
  echo "check-layering: $src holds no engine folder" >&2
  exit 2
fi

GAME_FOLDERS="shot race controls menus progress framework testpanel"
# The game -> game includes that are allowed, one "from->to" a line, with why.
GAME_EDGES="
menus->race           car selection shows the race's cars and fits their computer drivers
race->controls        the race manager writes the default bindings
shot->progress        the shot game adds to the score and the coins
testpanel->framework  the panel's pages are framework screens
testpanel->progress   the panel grants coins
"
BACKENDS='(SDL|GLES|GL/|EGL|box2d|btBullet|Bullet|BulletCollision|BulletDynamics|LinearMath|sqlite3)'

includes=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$src" --include='*.h' --include='*.cpp')

# One line per include: FILE LINE TARGET (the path with its quotes or angle brackets).
table=$(printf '%s\n' "$includes" | awk -v src="$src/" '
  {
    colon = index($0, ":"); file = substr($0, 1, colon - 1); rest = substr($0, colon + 1)
    colon = index(rest, ":"); line = substr(rest, 1, colon - 1); text = substr(rest, colon + 1)
    if (substr(file, 1, length(src)) == src) file = substr(file, length(src) + 1)
    match(text, /["<][^">]+[">]/)
    target = substr(text, RSTART, RLENGTH)
    print file, line, target
  }')

# Layer rules and backends.
bad=$(printf '%s\n' "$table" | awk -v games="$GAME_FOLDERS" -v edges="$GAME_EDGES" -v backends="^[<\"]$BACKENDS" '
  BEGIN {
    n = split(games, g, " "); for (i = 1; i <= n; i++) game[g[i]] = 1
    n = split(edges, e, "\n")
    for (i = 1; i <= n; i++) { split(e[i], w, " "); if (w[1] != "") allowed[w[1]] = 1 }
  }
  function top(path,  p) { split(path, p, "/"); return p[1] }
  function say(why) { printf "%s:%s: %s %s (%s)\n", $1, $2, "#include", $3, why }
  {
    from = top($1)
    if (from == $1) from = "main"
    if ($3 ~ backends) {
      if (from == "platform" || from == "scenes" || from in game) say("a backend header outside the engine")
      next
    }
    if (substr($3, 1, 1) != "\"") next
    target = substr($3, 2, length($3) - 2)
    to = top(target)
    if (from == "engine") {
      if (to == "platform" || to == "scenes" || to in game) say("the engine includes " to)
    } else if (from == "platform") {
      if (to == "scenes" || to in game) say("the platform includes " to)
    } else if (from in game) {
      if (to == "scenes") say("a game folder includes the scenes")
      else if (to in game && to != from && !((from "->" to) in allowed)) say(from " -> " to " is not an allowed game edge")
    }
    if ((from == "platform" || from in game) && target ~ /^engine\/app\//) say(from " includes the application")
  }')

# Circles between folders: an include edge A -> B closes one when B reaches A again.
folder_of='function folder(path,  p, n) {
    n = split(path, p, "/")
    if (n == 1) return "main"
    if ((p[1] == "engine" || p[1] == "platform") && n > 2) return p[1] "/" p[2]
    return p[1]
  }'
loops=$(printf '%s\n' "$table" | awk "$folder_of"'
  substr($3, 1, 1) == "\"" {
    target = substr($3, 2, length($3) - 2)
    from = folder($1); to = folder(target)
    if (to != "main" && from != to && !((from, to) in reach)) {
      reach[from, to] = 1; edge[++edges] = from SUBSEP to; node[from] = 1; node[to] = 1
    }
  }
  END {
    for (k in node) for (i in node) if ((i, k) in reach) for (j in node) if ((k, j) in reach) reach[i, j] = 1
    for (e = 1; e <= edges; e++) {
      split(edge[e], ft, SUBSEP)
      if ((ft[2], ft[1]) in reach) print "  " ft[1] " -> " ft[2]
    }
  }' | sort)

status=0
if [ -n "$bad" ]; then
  echo "wrong-way includes:"
  echo "$bad"
  status=1
fi
if [ -n "$loops" ]; then
  echo "folders that include each other in a circle:"
  echo "$loops"
  status=1
fi
[ $status -eq 0 ] && echo "layering: ok"
exit $status
