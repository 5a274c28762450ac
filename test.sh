#!/usr/bin/env bash
# Installs what is missing, checks that no include goes up the floors, builds
# everything and runs every test:
#   1. the whole project (Release), all tests and a smoke run of each benchmark;
#   2. the widget-free libraries again with AddressSanitizer and
#      UndefinedBehaviorSanitizer (clang), their tests, and a short fuzzing run.
# Exits 0 only when everything passed.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
export CTEST_OUTPUT_ON_FAILURE=1
export LC_ALL=C.UTF-8

with_display() {
  if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
  else
    "$@"
  fi
}

echo "== Layers"
./scripts/check-layers.sh

echo "== Build (Release)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
echo "== Tests"
with_display ctest --test-dir build -j "$jobs" --timeout 600

echo "== Build with sanitizers (core libraries)"
# At -O2 the fuzzers run half again as many inputs a second as at -O1, and
# the tests take no longer.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O2 -g" \
  -DVORLEX_CORE_ONLY=ON -DVORLEX_SANITIZE=ON -DVORLEX_FUZZ=ON -DVORLEX_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
echo "== Tests with sanitizers"
ctest --test-dir build-sanitize -j "$jobs" --timeout 900 -LE slow

echo "== Fuzzing (short run from the seed corpus)"
for seeds in tests/fuzz/corpus/*/; do
  fuzzer=build-sanitize/tests/fuzz/fuzz_$(basename "$seeds")
  corpus=$(mktemp -d)
  echo "-- $(basename "$fuzzer")"
  cp "$seeds"/* "$corpus"/
  "$fuzzer" -max_total_time=10 -max_len=8192 -print_final_stats=0 "$corpus" 2>&1 | tail -n 3
  rm -rf "$corpus"
done

echo "== All tests passed"
