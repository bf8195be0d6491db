#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang in build-fuzz and runs them: first on
# the kept corpus (tests/fuzz/corpus/<name>), then on random inputs grown from it.
#   scripts/fuzz.sh                    every harness for 5 seconds (as ./test runs them)
#   scripts/fuzz.sh 600                every harness for 10 minutes each
#   scripts/fuzz.sh 3600 SheetXlsx     the named harnesses only
# Inputs that reach new code collect in build-fuzz/corpus/<name>. A crash, a failed check or a
# slow input stops the run and is written to build-fuzz/artifacts/; once fixed, keep it in the
# harness's corpus folder so that every later run tries it again.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
[ $# -gt 0 ] && shift
all=(IniFile ConnectionString StatementText FilterExpression GridLayout EditConversions
  SheetCsv SheetXlsx SheetXls)
names=("$@")
# freexl 1.0.6 (Debian 12) still reads beyond its stack buffers on some damaged records inside an
# .xls workbook stream (tests/fuzz/known/SheetXls); the container checks before it catch only the
# damage around the stream. Until the .xls reading no longer rests on it, the full run tries
# SheetXls on its kept corpus only; name it to fuzz it.
corpus_only=()
if [ ${#names[@]} -eq 0 ]; then
  names=("${all[@]}")
  corpus_only=(SheetXls)
fi

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DHARMOZ_BUILD_FUZZERS=ON -DHARMOZ_BUILD_TESTS=OFF -DHARMOZ_BUILD_BENCH=OFF >/dev/null || exit 1
targets=()
for name in "${names[@]}"; do targets+=(--target "fuzz_$name"); done
cmake --build build-fuzz -j2 "${targets[@]}" -- --no-print-directory 2>&1 |
  grep -v -E '^\[ *[0-9]+%\] (Built target|Automatic MOC|Automatic RCC)'
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1

mkdir -p build-fuzz/artifacts
# Leaks inside libraries the program does not own are listed in the suppression file.
export LSAN_OPTIONS=suppressions=$(pwd)/tests/sanitizers/lsan.supp:print_suppressions=0
failed=()
for name in "${names[@]}"; do
  mkdir -p "build-fuzz/corpus/$name"
  log="build-fuzz/artifacts/$name.log"
  limit=(-max_total_time="$seconds")
  [[ " ${corpus_only[*]} " == *" $name "* ]] && limit=(-runs=0)
  if build-fuzz/tests/fuzz/"fuzz_$name" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="build-fuzz/artifacts/$name-" \
    "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
    echo "fuzz $name: $(grep -o -E 'Done [0-9]+ runs|Executed [^ ]+ inputs' "$log" | tail -n 1) (${limit[*]}), no fault"
  else
    echo "fuzz $name: FAULT (see $log)"
    grep -E 'ERROR|runtime error|check failed|Test unit written' "$log" | head -n 5
    failed+=("$name")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzzers with faults: ${failed[*]}" >&2; exit 1; }
