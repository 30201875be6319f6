# Sourced by the scripts that run zorel-cli on a vault: a scratch folder removed on exit,
# settings kept inside it, and `expect` counting mismatches in `failures`.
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
