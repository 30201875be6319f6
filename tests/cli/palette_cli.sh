#!/bin/sh
# Runs zorel-cli's palette command on a small vault and checks its rows and status.
# Usage: palette_cli.sh PATH_TO_ZOREL_CLI
set -u
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/vault_test_setup.sh"

vault="$work/vault"
mkdir -p "$vault/graph" "$vault/notes" "$vault/.hidden"
: > "$vault/Graph theory.md"
: > "$vault/graph/Ideas.md"
: > "$vault/notes/graph.md"
: > "$vault/.hidden/secret.md"

# A whole-value match of the folder name outweighs one of the note's name.
expect graph "$(printf '%s\n' '[Files]' "open-$vault/graph/Ideas.md" "open-$vault/notes/graph.md" \
    "open-$vault/Graph theory.md" '[Actions]' graph-view)" \
    "$("$cli" palette "$vault" graph)"

expect empty-query "$(printf '%s\n' '[Actions]' new-note graph-view '[Files]' \
    "open-$vault/graph/Ideas.md" "open-$vault/notes/graph.md" "open-$vault/Graph theory.md")" \
    "$(cd "$work" && "$cli" palette vault/ '')"

# The shorter keywords of "Open Graph View" weigh its occurrence more.
expect actions "$(printf '%s\n' '[Actions]' graph-view new-note)" "$("$cli" palette "$vault" actions)"
expect nothing "" "$("$cli" palette "$vault" grph)"

# Bad input: one line on stderr, nothing on stdout, status 1.
for case in "palette $work/missing x" "palette $vault/notes/graph.md x" "palette $vault"; do
    expect_refused "$case"
done

[ "$failures" -eq 0 ]
