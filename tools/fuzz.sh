#!/usr/bin/env bash
# Runs every libFuzzer target of a build folder for a bounded time, starting from its seed corpus.
set -euo pipefail
dir=$1; seconds=$2
src=$(cd "$(dirname "$0")/.." && pwd)
# A sanitizer report ends the run as a crash (the build also turns recovery off).
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
for f in "$dir"/fuzz/*/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f"); short=${name#fuzz_}; folder=$(basename "$(dirname "$f")")
  work="$dir/corpus/$name"; mkdir -p "$work"
  # Seeds: fuzz/<folder>/corpus/<reader> for a folder of several targets, else fuzz/<folder>/corpus.
  seeds="$src/fuzz/$folder/corpus"
  [ -d "$seeds/$short" ] && seeds="$seeds/$short"
  echo "== $name for ${seconds}s"
  "$f" -max_total_time="$seconds" -print_final_stats=1 "$work" "$seeds"
done
