#!/usr/bin/env bash
# Runs the command on a session bus of its own with a Secret Service of its own: an unlocked
# GNOME Keyring whose files live in a temporary folder that is removed afterwards. The command
# finds HARMOZ_TEST_KEYRING=1 in its environment.
#   with-keyring.sh COMMAND [ARGUMENT...]
set -euo pipefail
for program in dbus-run-session gnome-keyring-daemon; do
  if ! command -v "$program" >/dev/null; then
    echo "$program not found (scripts/deps.sh test installs it)" >&2
    exit 1
  fi
done
home=$(mktemp -d /tmp/harmoz-keyring.XXXXXX)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The daemon ends with the session bus.
dbus-run-session -- bash -c '
  set -euo pipefail
  # Makes the login keyring with this password and leaves it unlocked (an empty password would
  # have the daemon ask on a screen).
  printf "harmoz-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  HARMOZ_TEST_KEYRING=1 "$@"
' with-keyring "$@"
