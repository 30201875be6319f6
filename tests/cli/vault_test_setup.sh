# Sourced by the scripts that run zorel-cli on a vault: a scratch folder removed on exit,
# settings kept inside it, `expect` counting mismatches in `failures`, and `expect_refused`.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" # never the user's own settings
failures=0

expect() { # expect NAME EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

# Bad input: one line on stderr, nothing on stdout, status 1.
expect_refused() { # expect_refused "ARGUMENTS" (split on spaces)
    # shellcheck disable=SC2086
    "$cli" $1 > "$work/out" 2> "$work/err"
    status=$?
    expect "status of $1" 1 "$status"
    expect "stdout of $1" "" "$(cat "$work/out")"
    expect "stderr lines of $1" 1 "$(wc -l < "$work/err")"
}
