#!/usr/bin/env bash
# Runs every shipped scenario the way the README tells a user to:
#   zemvale --headless --scenario FILE --snapshot-dir DIR
# against a fixture back end of its own (on a free port, passed on through ZEMVALE_LOCAL_URL), each
# in a fresh sandbox; a file whose name starts with "Tablet" runs on the tablet. Every scenario
# states its time: its first command is `clock`, and the back end's clock is set to the same time.
# Usage: run.sh ZEMVALE BACKEND SCENARIO_DIR SNAPSHOT_DIR
set -euo pipefail
app=$1; backend=$2; scenarios=$3; snapshots=$4
# The run's own files sit beside the snapshots (in the build folder), where nothing else cleans up.
mkdir -p "$(dirname "$snapshots")"
work=$(mktemp -d "${snapshots%/}.run.XXXXXX")
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# The file exists before the back end starts, so the first look at it cannot race its creation.
: > "$work/backend.out"
"$backend" --port 0 >> "$work/backend.out" 2>&1 &
pid=$!
url=""
for _ in $(seq 100); do
  url=$(sed -n 's/^zemvale-backend listening on \(http:[^ ]*\)$/\1/p' "$work/backend.out")
  [ -n "$url" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/backend.out" >&2; echo "the fixture back end did not start" >&2; exit 1; }
  sleep 0.1
done
[ -n "$url" ] || { echo "the fixture back end did not say where it listens" >&2; exit 1; }
export ZEMVALE_LOCAL_URL=$url

failed=0
count=0
for file in "$scenarios"/*.scenario; do
  [ -e "$file" ] || continue
  name=$(basename "$file" .scenario)
  device=phone
  case "$name" in Tablet*) device=tablet ;; esac
  first=$(grep -v -E '^[[:space:]]*(#|$)' "$file" | head -n 1 || true)
  read -r verb when zone _ <<< "$first" || true
  if [ "$verb" != clock ] || ! at=$(TZ="${zone:-UTC}" date -d "$when" +%s 2>/dev/null); then
    echo "FAIL $name: its first command must be: clock YYYY-MM-DDTHH:MM:SS [ZONE]" >&2
    failed=1
    continue
  fi
  curl -fsS -X POST "$url/__control/clock?now=$at" > /dev/null
  rm -rf "$snapshots/$name"
  mkdir -p "$snapshots/$name"
  count=$((count + 1))
  # A/B campaigns beside the scenario (NAME.ab, lines "CAMPAIGN RECIPE") are routed for its run.
  campaigns=()
  if [ -f "$scenarios/$name.ab" ]; then
    while read -r campaign recipe _; do
      case "$campaign" in ''|\#*) continue ;; esac
      curl -fsS -X POST "$url/__control/ab?campaign=$campaign&url=/$recipe" > /dev/null
      campaigns+=("$campaign")
    done < "$scenarios/$name.ab"
  fi
  if [ -f "$scenarios/$name.control" ]; then
    while read -r method target _; do
      case "$method" in ''|\#*) continue ;; esac
      curl -fsS -X "$method" "$url$target" > /dev/null
    done < "$scenarios/$name.control"
  fi
  # A route beside the scenario (NAME.route) is played as the device's position.
  route=()
  [ -f "$scenarios/$name.route" ] && route=(--location "$scenarios/$name.route")
  if "$app" --headless --device "$device" --sandbox "$work/$name" --scenario "$file" \
       --snapshot-dir "$snapshots/$name" "${route[@]}" > "$work/$name.log" 2>&1; then
    echo "ok   $name ($device), snapshots in $snapshots/$name"
  else
    echo "FAIL $name ($device):" >&2
    grep -v '^\[' "$work/$name.log" | tail -n 5 >&2
    failed=1
  fi
  curl -fsS -X DELETE "$url/__control/offline" > /dev/null
  for campaign in "${campaigns[@]}"; do
    curl -fsS -X POST "$url/__control/ab?campaign=$campaign&url=/ios/$campaign" > /dev/null
  done
done
[ "$count" -gt 0 ] || { echo "no scenarios in $scenarios" >&2; exit 1; }
exit "$failed"
