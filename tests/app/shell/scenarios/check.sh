#!/usr/bin/env bash
# Runs the scenarios of a folder with the scenario runner and compares every snapshot they name
# with its reference image, SCENARIO_DIR/reference/<scenario>/<snapshot>.png. A mismatch leaves the
# actual and a diff image under SNAPSHOT_DIR/failures/<scenario>/. With ZV_UPDATE_REFERENCES=1 the
# references that are missing or differ are rewritten, and (after a run where every scenario
# passed) those no snapshot names are removed.
# Usage: check.sh ZEMVALE BACKEND SCENARIO_DIR SNAPSHOT_DIR COMPARE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
compare=$5
snapshots=$4
# A scenario that fails is reported by run.sh; the snapshots it took are still compared.
ran=0
"$here/run.sh" "$1" "$2" "$3" "$4" || ran=1
rm -rf "$snapshots/failures"
failed=$ran
for file in "$3"/*.scenario; do
  name=$(basename "$file" .scenario)
  references="$3/reference/$name"
  shots=$(sed -n 's/^snapshot \(.*\)$/\1/p' "$file")
  for shot in $shots; do
    png="$snapshots/$name/$shot.png"
    [ "$ran" -ne 0 ] && [ ! -e "$png" ] && continue  # not reached
    if ! "$compare" "$png" "$references/$shot.png" "$snapshots/failures/$name"; then
      echo "FAIL $name: snapshot $shot" >&2
      failed=1
    fi
  done
  if [ "$ran" -eq 0 ] && [ -n "${ZV_UPDATE_REFERENCES:-}" ] && [ "$ZV_UPDATE_REFERENCES" != 0 ] && [ -d "$references" ]; then
    for ref in "$references"/*.png; do
      [ -e "$ref" ] || continue
      grep -qx "$(basename "$ref" .png)" <<< "$shots" || { rm "$ref"; echo "removed $ref"; }
    done
  fi
done
exit "$failed"
