#!/usr/bin/env bash
# zorel-cli note: the three outputs, bad arguments, and hostile notes that must still read.
set -uo pipefail
cli="$1"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

fmt="$(printf '* a\n* b\n\nSome __bold__ text\n' | "$cli" note fmt)" || fail "fmt exited with $?"
[ "$fmt" = "$(printf -- '- a\n- b\n\nSome **bold** text')" ] || fail "fmt printed '$fmt'"
# No line feed after the last line.
[ "$(printf 'Hello\n' | "$cli" note fmt | od -An -c | tr -d ' \n')" = "Hello" ] ||
    fail "fmt kept the final line feed"

doc="$(printf '# T' | "$cli" note doc)" || fail "doc exited with $?"
python3 - "$doc" <<'PY' || fail "doc printed '$doc'"
import json, sys
d = json.loads(sys.argv[1])
assert d["type"] == "doc", d
h = d["content"][0]
assert h["type"] == "heading" and h["attrs"]["level"] == 1 and h["content"][0]["text"] == "T", d
PY

html="$(printf 'a <u>b</u>' | "$cli" note html)" || fail "html exited with $?"
[ "$html" = "<p>a <u>b</u></p>" ] || fail "html printed '$html'"

# A folder as input is a read error, not an empty note.
for sub in fmt doc html; do
    out="$("$cli" note $sub < "$(dirname "$0")" 2>/tmp/note_cli_err.$$)"
    status=$?
    [ $status -eq 1 ] || fail "note $sub with a folder on stdin: status $status"
    [ -z "$out" ] || fail "note $sub with a folder on stdin printed '$out'"
    grep -q '^zorel-cli note: cannot read standard input: ' /tmp/note_cli_err.$$ ||
        fail "note $sub with a folder on stdin said '$(cat /tmp/note_cli_err.$$)'"
done
rm -f /tmp/note_cli_err.$$

"$cli" note </dev/null >/dev/null 2>&1
[ $? -eq 2 ] || fail "note without a subcommand did not exit with 2"
"$cli" note tidy </dev/null >/dev/null 2>&1
[ $? -eq 2 ] || fail "note tidy did not exit with 2"

# Hostile notes: each must give some document. (The sizes are kept small enough for the
# sanitizer build; the 10 MB case is timed in an optimised build.)
hostile() { # name, generator command
    local name="$1" generator="$2" out
    out="$(mktemp)"
    bash -c "$generator" | timeout 120 "$cli" note doc >"$out"
    local status=$?
    [ $status -eq 0 ] || fail "$name: exit status $status"
    python3 -c 'import json,sys; assert json.load(open(sys.argv[1]))["type"] == "doc"' "$out" ||
        fail "$name: no document"
    rm -f "$out"
}
hostile "invalid UTF-8" "printf 'a\xff\xfe b \xc3'"
hostile "NUL byte" "printf 'a\0b'"
hostile "10,000 nested quotes" "python3 -c 'print(\">\" * 10000 + \" x\")'"
hostile "10,000 quote lines" "python3 -c 'print(\"\\n\".join(\">\" * i + \" x\" for i in range(1, 10001, 50)))'"
hostile "400 KB of text" "python3 -c 'import sys; sys.stdout.write((\"word *em* [l](u) \" * 12 + \"\\n\\n\") * 2000)'"
# One paragraph of links in emphasis: cmark's link handling is quadratic in it.
hostile "link-dense paragraph" "python3 -c 'import sys; sys.stdout.write(\"*[y](https://e.org/z)* \" * 30000)'"

[ "$failures" -eq 0 ]
