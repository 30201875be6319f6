#!/usr/bin/env bash
# Without a display the app cannot start: a message on stderr and exit status 101.
set -uo pipefail
app="$1"
stderr_file="$(mktemp)"
trap 'rm -f "$stderr_file"' EXIT
XDG_RUNTIME_DIR="$(mktemp -d)" QT_QPA_PLATFORM=xcb DISPLAY=:4242 "$app" 2>"$stderr_file"
status=$?
cat "$stderr_file"
[ "$status" -eq 101 ] || { echo "expected status 101, got $status"; exit 1; }
grep -q 'error while running application' "$stderr_file"
