#!/usr/bin/env bash
# Fails when a game folder includes a backend header (SDL, GL, Box2D, Bullet, SQLite).
set -u
src=${1:-src}
bad=$(grep -rnE '#include *[<"](SDL|GLES|GL/|EGL|box2d|btBullet|Bullet|BulletCollision|BulletDynamics|LinearMath|sqlite3)' \
  "$src"/platform "$src"/shot "$src"/race "$src"/controls "$src"/menus "$src"/progress \
  "$src"/framework "$src"/testpanel "$src"/scenes 2>/dev/null)
if [ -n "$bad" ]; then
  echo "backend headers included outside the engine:"
  echo "$bad"
  exit 1
fi
echo "layering: ok"
