#!/usr/bin/env bash
# The installed game as a player gets it: installs the build into a fresh
# prefix, checks the layout (program, content, menu entry, icon) and starts
# the installed program headless from an unrelated folder with no --content,
# so it must find its content beside itself.
# usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
prefix="$(cd "$prefix" && pwd -P)"

fail() {
  echo "install test: $*" >&2
  exit 1
}
for f in bin/lane-battle share/lane-battle/catalogue/factions.json \
  share/applications/lane-battle.desktop share/icons/hicolor/scalable/apps/lane-battle.svg; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/lane-battle" ] || fail "bin/lane-battle is not executable"
grep -qx 'Exec=lane-battle' "$prefix/share/applications/lane-battle.desktop" ||
  fail "the menu entry does not start lane-battle"
grep -qx 'Icon=lane-battle' "$prefix/share/applications/lane-battle.desktop" ||
  fail "the menu entry does not name the icon"

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
status=0
output="$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$prefix/bin/lane-battle" \
  --headless --max-seconds 1 --data-dir data --report report.json 2>&1)" || status=$?
[ "$status" -eq 0 ] || fail "the installed game exited $status:"$'\n'"$output"
grep -q "Content: $prefix/share/lane-battle" <<<"$output" ||
  fail "the installed game did not use its installed content:"$'\n'"$output"
[ -s report.json ] || fail "the installed game wrote no report in the folder it was run from"
echo "install test: ok"
