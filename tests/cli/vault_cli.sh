#!/bin/sh
# Runs zorel-cli's vault and links commands on a small vault and checks output and status.
# Usage: vault_cli.sh PATH_TO_ZOREL_CLI
set -u
cli=$1
. "$(dirname "$0")/vault_test_setup.sh"

vault="$work/vault"
mkdir -p "$vault/B" "$vault/A" "$vault/.git"
printf '[[b]] [[ Alpha ]] [[nowhere]]' > "$vault/A/x.md"
printf '[[x]]' > "$vault/b.md"
printf '' > "$vault/Alpha.md"
printf '' > "$vault/.git/config.md"
printf '' > "$vault/notes.txt"

expect tree \
    "[{\"name\":\"A\",\"path\":\"$vault/A\",\"is_dir\":true,\"children\":[{\"name\":\"x.md\",\"path\":\"$vault/A/x.md\",\"is_dir\":false,\"isFavorite\":false}]},{\"name\":\"B\",\"path\":\"$vault/B\",\"is_dir\":true,\"children\":[]},{\"name\":\"Alpha.md\",\"path\":\"$vault/Alpha.md\",\"is_dir\":false,\"isFavorite\":false},{\"name\":\"b.md\",\"path\":\"$vault/b.md\",\"is_dir\":false,\"isFavorite\":false}]" \
    "$(cd "$work" && "$cli" vault tree vault/)"

expect graph \
    "{\"nodes\":[{\"id\":\"$vault/A/x.md\",\"label\":\"x\"},{\"id\":\"$vault/Alpha.md\",\"label\":\"Alpha\"},{\"id\":\"$vault/b.md\",\"label\":\"b\"}],\"links\":[{\"source\":\"$vault/A/x.md\",\"target\":\"$vault/b.md\"},{\"source\":\"$vault/A/x.md\",\"target\":\"$vault/Alpha.md\"},{\"source\":\"$vault/b.md\",\"target\":\"$vault/A/x.md\"}]}" \
    "$("$cli" vault graph "$vault")"

expect links "$(printf 'a\nc d\nb')" \
    "$(printf '\\[\\[b\\]\\] [[a]] [[ c d |alias]] [[e#x]]' | "$cli" links)"

# A folder on stdin is a read error, not a note without links.
"$cli" links < "$vault" > "$work/out" 2> "$work/err"
expect "status of links with a folder on stdin" 1 "$?"
expect "stdout of links with a folder on stdin" "" "$(cat "$work/out")"
expect "stderr of links with a folder on stdin" "zorel-cli: cannot read stdin: Is a directory" \
    "$(cat "$work/err")"

# Bad input: one line on stderr, nothing on stdout, status 1.
for case in "vault tree $work/missing" "vault graph $vault/b.md" "vault tree" "vault list $vault"; do
    expect_refused "$case"
done

[ "$failures" -eq 0 ]
