#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing needs, and only those that are
# missing. Quiet when everything is present.
#   scripts/deps.sh run    what building and running the program needs
#   scripts/deps.sh test   the above, plus the test and benchmark tools and a PostgreSQL server
set -euo pipefail

build_packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc tdsodbc
  libsqlite3-dev libsodium-dev libpq-dev
  libxlsxwriter-dev libfreexl-dev libminizip-dev
  # Qt Charts' CMake package needs Qt OpenGL's, which Debian ships apart from qt6-base-dev.
  qt6-charts-dev libqt6opengl6-dev
  fonts-wqy-microhei qt6-translations-l10n
  # The servers' passwords go to the desktop's Secret Service through QtKeychain, which loads
  # libsecret when it runs.
  qtkeychain-qt6-dev libqt6keychain1 libsecret-1-0
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev clang-format clang libclang-rt-14-dev
  poppler-utils sqlite3 unzip python3
  postgresql
  # The encrypted-connection tests make their server's certificates (tests/support/ThrowawayServer).
  openssl
  # The keychain tests run a Secret Service on a session bus of their own (with-keyring.sh).
  dbus-daemon gnome-keyring
)

wanted=("${build_packages[@]}")
if [ "${1:-run}" = test ]; then
  wanted+=("${test_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
