#!/usr/bin/env bash
# zorel-cli layout: the starting spiral, reproducible runs, the mini settings, bad input.
set -uo pipefail
cli="$1"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

graph='{"nodes":[{"id":"/v/A.md","label":"A"},{"id":"/v/B.md","label":"B"},{"id":"/v/C.md","label":"C"}],
        "links":[{"source":"/v/A.md","target":"/v/B.md"},{"source":"/v/A.md","target":"/v/B.md"}]}'

# With no ticks the nodes sit on the spiral: radius 10·√(0.5 + i), angle i·2.39996…
spiral="$(echo "$graph" | "$cli" layout --ticks 0)" || fail "--ticks 0 exited with $?"
python3 - "$spiral" <<'PY' || fail "spiral positions: $spiral"
import json, math, sys
nodes = json.loads(sys.argv[1])["nodes"]
assert [n["id"] for n in nodes] == ["/v/A.md", "/v/B.md", "/v/C.md"]
for i, n in enumerate(nodes):
    r, a = 10 * math.sqrt(0.5 + i), i * math.pi * (3 - math.sqrt(5))
    assert abs(n["x"] - r * math.cos(a)) < 1e-9 and abs(n["y"] - r * math.sin(a)) < 1e-9, n
PY

first="$(echo "$graph" | "$cli" layout)" || fail "default run exited with $?"
second="$(echo "$graph" | "$cli" layout --ticks 300)" || fail "--ticks 300 exited with $?"
[ "$first" = "$second" ] || fail "two runs differ"

# The linked pair settles near the link distance: 100 in the full pane, 40 in the mini one.
for args in "" "--mini"; do
    out="$(echo "$graph" | "$cli" layout $args)" || fail "layout $args exited with $?"
    python3 - "$out" "$args" <<'PY' || fail "layout $args distance: $out"
import json, math, sys
a, b, _ = json.loads(sys.argv[1])["nodes"]
distance = math.hypot(a["x"] - b["x"], a["y"] - b["y"])
rest = 40 if sys.argv[2] == "--mini" else 100
assert rest < distance < 1.6 * rest, distance
PY
done

expect_error() { # status, stdin, arguments...
    local status="$1" input="$2"
    shift 2
    local err
    err="$(echo "$input" | "$cli" layout "$@" 2>&1 >/dev/null)"
    local got=$?
    [ "$got" -eq "$status" ] || fail "layout $* with '$input': status $got, expected $status"
    [ "$(echo "$err" | wc -l)" -eq "$([ "$status" -eq 1 ] && echo 1 || echo 2)" ] ||
        fail "layout $* with '$input': stderr was '$err'"
}
expect_error 1 '{"nodes": ['
expect_error 1 '[1, 2]'
expect_error 1 '{"nodes":[{"label":"no id"}]}'
expect_error 1 '{"nodes":[{"id":"a"}],"links":[{"source":"a","target":"b"}]}'
expect_error 1 '{"nodes":[{"id":"a"},{"id":"b"},{"id":"a"}]}'
expect_error 2 '{"nodes":[]}' --ticks 10001
expect_error 2 '{"nodes":[]}' --ticks -3
expect_error 2 '{"nodes":[]}' --ticks
expect_error 2 '{"nodes":[]}' --fast

folder_status="$("$cli" layout < "$(dirname "$0")" >/dev/null 2>&1; echo $?)"
[ "$folder_status" -eq 1 ] || fail "layout with a folder on stdin: status $folder_status"

empty="$(echo '{"nodes":[],"links":[]}' | "$cli" layout)" || fail "empty graph exited with $?"
[ "$empty" = '{"nodes":[]}' ] || fail "empty graph printed '$empty'"

[ "$failures" -eq 0 ]
