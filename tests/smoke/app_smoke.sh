#!/usr/bin/env bash
# Starts the app under Xvfb, checks its window, quits it with the keyboard, expects status 0.
set -euo pipefail
app="$1"
source "$(dirname "$0")/xvfb_session.sh"

"$app" &
app_pid=$!
window="$(timeout 60 xdotool search --sync --onlyvisible --name '^ZoRel$' | head -n 1)"
geometry="$(xdotool getwindowgeometry "$window")"
echo "$geometry"
grep -q 'Geometry: 800x600' <<<"$geometry" || { echo "unexpected window size"; exit 1; }

xdotool windowfocus --sync "$window"
xdotool key ctrl+q
status=0
timeout 30 tail --pid="$app_pid" -f /dev/null || { echo "app did not quit"; kill "$app_pid"; exit 1; }
wait "$app_pid" || status=$?
echo "exit status $status"
[ "$status" -eq 0 ]
