#!/usr/bin/env bash
# The game as scripts/run starts it, with the binaries of one build folder, a fresh data folder and
# a free port: it must reach the menu, and the screen it prints on stopping must show a line
# matching the pattern. Further arguments go to the game, after --until-menu.
#   run-to-menu.sh <build folder> <pattern> [game arguments]
set -euo pipefail
build="$1"
pattern="$2"
shift 2
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
out="$data/run.txt"
if ! BOLTWICK_BUILD_DIR="$build" BOLTWICK_DATA_DIR="$data" BOLTWICK_PORT=0 \
  "$(dirname "$0")/../../scripts/run" --until-menu --seconds 120 "$@" >"$out" 2>&1; then
  cat "$out"
  echo "run-to-menu: the game did not reach the menu" >&2
  exit 1
fi
cat "$out"
grep -Eq "$pattern" "$out" || { echo "run-to-menu: nothing on screen matches $pattern" >&2; exit 1; }
