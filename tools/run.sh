#!/usr/bin/env bash
# Starts the fixture back end on loopback, then the application against it.
set -euo pipefail
dir=$1; port=$2; sandbox=$3; device=$4
mkdir -p "$sandbox"
backend="$dir/backend/zemvale-backend"
app="$dir/app/zemvale"
pid=""
if [ -x "$backend" ]; then
  log="${TMPDIR:-/tmp}/zemvale-backend.$$.log"
  "$backend" --port "$port" > "$log" 2>&1 &
  pid=$!
  trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null || true' EXIT
  # Wait (up to 10 s) until it says it listens, so the application's first requests reach it (a
  # port that answers may belong to another server; this back end then stops with an error).
  for _ in $(seq 100); do
    grep -q '^zemvale-backend listening on ' "$log" && break
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; echo "the fixture back end did not start" >&2; exit 1; }
    sleep 0.1
  done
  grep -q '^zemvale-backend listening on ' "$log" || { echo "the fixture back end did not start" >&2; exit 1; }
  echo "fixture back end on http://127.0.0.1:$port (pid $pid, log $log)"
fi
if [ -x "$app" ]; then
  args=(--device "$device" --sandbox "$sandbox")
  # The application's "Local" environment follows the back end's port.
  export ZEMVALE_LOCAL_URL="http://127.0.0.1:$port"
  if [ -z "${DISPLAY:-}" ]; then args+=(--headless); fi
  # Optional tour: TOUR=walk.scenario make run (snapshots in TOUR_SNAPSHOTS, else the sandbox).
  if [ -n "${TOUR:-}" ]; then args+=(--scenario "$TOUR" --snapshot-dir "${TOUR_SNAPSHOTS:-$sandbox/snapshots}"); fi
  # Optional route for the device: LOCATION=route.txt make run (see os/device/LocationRoute.h).
  if [ -n "${LOCATION:-}" ]; then args+=(--location "$LOCATION"); fi
  "$app" "${args[@]}"
elif [ -n "$pid" ]; then
  echo "the application is not built yet; the back end runs until interrupted"
  wait "$pid"
else
  echo "nothing to run yet"
fi
