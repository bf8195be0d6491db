#!/usr/bin/env bash
# Installs the built programs into a temporary prefix and checks the layout of a desktop program:
# the programs in bin, the shipped files in share/harmoz, the menu entry and its icon; then that
# the installed harmoz-admin keeps a new data file in the per-user data folder, not beside itself.
#   scripts/check-install.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scratch=$(mktemp -d /tmp/harmoz-install.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

missing=0
for file in bin/harmoz bin/harmoz-admin \
  share/harmoz/splash.jpg share/harmoz/tips.txt share/harmoz/readme.txt share/harmoz/whatsnew.txt \
  share/harmoz/harmoz.png share/harmoz/help/main.html share/harmoz/help/style.css \
  share/applications/harmoz.desktop share/icons/hicolor/256x256/apps/harmoz.png; do
  if [ ! -f "$prefix/$file" ]; then
    echo "install: $file is missing" >&2
    missing=1
  fi
done
for help in resources/help/*; do
  [ -f "$prefix/share/harmoz/help/$(basename "$help")" ] || { echo "install: help page $help is missing" >&2; missing=1; }
done
[ -x "$prefix/bin/harmoz" ] && [ -x "$prefix/bin/harmoz-admin" ] || { echo "install: programs not executable" >&2; missing=1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/harmoz.desktop" || missing=1
fi
[ $missing -eq 0 ] || exit 1

# The installed admin program on a new user: its data file goes to $XDG_DATA_HOME/harmoz.
mkdir -p "$scratch/home" "$scratch/data"
(cd "$scratch" && env -u HARMOZ_HOME HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" \
  "$prefix/bin/harmoz-admin" init >"$scratch/admin.log" 2>&1) || {
  cat "$scratch/admin.log" >&2
  exit 1
}
if [ ! -f "$scratch/data/harmoz/harmoz.db" ] || [ -e "$prefix/bin/harmoz.db" ]; then
  echo "install: the installed program did not keep its data in the per-user data folder" >&2
  cat "$scratch/admin.log" >&2
  exit 1
fi
echo "install: layout and per-user data folder as expected"
