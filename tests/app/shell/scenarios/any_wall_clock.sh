#!/usr/bin/env bash
# Runs every shipped scenario (each tests/app/*/scenarios folder, as check.sh does) twice, under two
# wall clocks far apart, in two machine time zones: a January night (outside live help's hours) and
# a July afternoon (inside them) of other years. The scenarios choose their own time and zone, so
# neither run may tell the machine's clock.
# Usage: any_wall_clock.sh ZEMVALE BACKEND APP_TESTS_DIR OUT_DIR COMPARE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=$1; backend=$2; tests=$3; out=$4; compare=$5
command -v faketime > /dev/null || { echo "faketime is missing: run tools/setup.sh" >&2; exit 1; }
# The sanitizer build's runtime need not come first when libfaketime is preloaded; monotonic time
# stays real, so waits and time-outs behave as usual.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
export FAKETIME_DONT_FAKE_MONOTONIC=1

run_at() {  # NAME ZONE "YYYY-MM-DD HH:MM:SS" (in ZONE)
  local failed=0
  for dir in "$tests"/*/scenarios; do
    [ -d "$dir" ] || continue
    local part
    part=$(basename "$(dirname "$dir")")
    TZ=$2 faketime "$3" "$here/check.sh" "$app" "$backend" "$dir" "$out/$1/$part" "$compare" || failed=1
  done
  return "$failed"
}

mkdir -p "$out"
run_at january-night Australia/Sydney "2019-01-10 14:30:00" > "$out/january-night.log" 2>&1 &
night=$!
run_at july-afternoon America/Los_Angeles "2033-07-21 14:10:00" > "$out/july-afternoon.log" 2>&1 &
afternoon=$!
status=0
wait "$night" || status=1
wait "$afternoon" || status=1
for name in january-night july-afternoon; do
  echo "--- wall clock: $name"
  cat "$out/$name.log"
done
exit "$status"
