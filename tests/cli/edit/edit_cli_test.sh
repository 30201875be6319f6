#!/usr/bin/env bash
# zorel-cli edit: scripts that type, press keys, paste and use the toolbar; bad lines.
set -uo pipefail
cli="$1"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

printf '# Notes\n\nfirst line\n' >"$dir/note.md"
printf 'PNG' >"$dir/pic.png"

# A script through typing, keys, selection, paste and the toolbar; the cursor starts at the
# end of the last text block.
cat >"$dir/script" <<'SCRIPT'
# typing runs the input rules and links addresses
type  and **bold** at example.com \n- one\ntwo
key Tab
key Enter
key Enter
key Enter
type > quoted
select-text first
toolbar h2
cursor-after quoted
paste-text \nplain *it*
SCRIPT
printf 'toolbar image %s\n' "$dir/pic.png" >>"$dir/script"
out="$("$cli" edit "$dir/note.md" <"$dir/script")" || fail "good script exited with $?"
expected="$(printf '%s\n' '# Notes' '' '## first line and **bold** at [example.com](http://example.com) ' \
    '' '- one' '  - two' '' '> quoted' '>' '> plain *it*' '>' '> ![](data:image/png;base64,UE5H)')"
[ "$out" = "$expected" ] || fail "good script printed:
$out"

# Undo and redo with the clock: a pause splits the history.
out="$(printf 'type ab\nwait 600\ntype cd\nundo\n' | "$cli" edit "$dir/note.md")"
[ "$out" = "$(printf '# Notes\n\nfirst lineab')" ] || fail "undo after a pause printed '$out'"
out="$(printf 'type ab\nwait 100\ntype cd\nundo\nredo\n' | "$cli" edit "$dir/note.md")"
[ "$out" = "$(printf '# Notes\n\nfirst lineabcd')" ] || fail "redo printed '$out'"

# --doc prints the document with the selection.
doc="$(printf 'select 1 3\n' | "$cli" edit --doc "$dir/note.md")" || fail "--doc exited with $?"
python3 - "$doc" <<'PY' || fail "--doc printed '$doc'"
import json, sys
d = json.loads(sys.argv[1])
assert d["doc"]["type"] == "doc", d
assert d["selection"] == {"type": "text", "anchor": 1, "head": 3}, d
PY

# A bad line: status 1 and one line naming it; nothing on stdout.
bad() { # script, expected message part
    local err status
    err="$(printf "$1" | "$cli" edit "$dir/note.md" 2>&1 >/dev/null)"
    status=$?
    [ $status -eq 1 ] || fail "'$1' exited with $status"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "'$1' printed more than one line: $err"
    case "$err" in *"$2"*) ;; *) fail "'$1' printed '$err'" ;; esac
}
bad 'type a\n\n# fine\nfrobnicate\n' "line 4: unknown command 'frobnicate'"
bad 'key Mod-Nothing\n' "line 1:"
bad 'select 1\n' "line 1: select needs two positions"
bad 'select 0 9999\n' "line 1: positions run from 0 to"
bad 'select-text absent\n' "line 1: 'absent' is not in the document"
bad 'wait soon\n' "line 1: wait needs a number"
bad 'toolbar sparkle\n' "line 1: unknown toolbar command 'sparkle'"

"$cli" edit "$dir/missing.md" </dev/null >/dev/null 2>&1
[ $? -eq 1 ] || fail "a missing note did not exit with 1"
"$cli" edit </dev/null >/dev/null 2>&1
[ $? -eq 2 ] || fail "edit without a FILE did not exit with 2"
"$cli" --help | grep -q "^  edit " || fail "--help does not list edit"

[ "$failures" -eq 0 ]
