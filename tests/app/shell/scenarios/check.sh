#!/usr/bin/env bash
# Runs the scenarios of a folder with the scenario runner and checks that every snapshot they name
# was written as a PNG.
# Usage: check.sh ZEMVALE BACKEND SCENARIO_DIR SNAPSHOT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/run.sh" "$@"
snapshots=$4
for file in "$3"/*.scenario; do
  name=$(basename "$file" .scenario)
  for shot in $(sed -n 's/^snapshot \(.*\)$/\1/p' "$file"); do
    png="$snapshots/$name/$shot.png"
    if [ ! -s "$png" ] || [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
      echo "missing or not a PNG: $png" >&2
      exit 1
    fi
  done
done
