#!/usr/bin/env bash
# Builds the test suites with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan and
# runs them (./test --asan). Any memory fault, leak of the program's own or undefined behaviour
# fails the run. Needs HARMOZ_TEST_PG as ./test sets it (scripts/pg-test-server.sh).
#   scripts/asan.sh [ctest arguments]
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARMOZ_SANITIZE=ON \
  -DHARMOZ_BUILD_BENCH=OFF >/dev/null || exit 1
cmake --build build-asan -j2 -- --no-print-directory 2>&1 |
  grep -v -E '^\[ *[0-9]+%\] (Built target|Automatic MOC|Automatic RCC)'
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
# Leaks inside Qt's and the system libraries' own start-up live in the suppression file.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
cd build-asan && ctest --output-on-failure "$@"
