#!/usr/bin/env bash
# Runs every saved input of a fuzz target's corpus through it once.
#   replay.sh <fuzz target> <corpus folder>
set -euo pipefail
target=${1:?usage: $0 <fuzz target> <corpus folder>}
corpus=${2:?usage: $0 <fuzz target> <corpus folder>}
# shellcheck source=tests/support/check.sh
source "$(dirname "$0")/../support/check.sh"

inputs=("$corpus"/*)
[ -f "${inputs[0]}" ] || fail "no inputs in $corpus"
# Given files, libFuzzer's main runs each once; any failure ends it nonzero.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$target" "${inputs[@]}" >"$log" 2>&1 || {
  cat "$log" >&2
  fail "$(basename "$target") failed on an input of $corpus (above)"
}
ran=$(grep -c '^Executed ' "$log" || true)
[ "$ran" -eq "${#inputs[@]}" ] || {
  cat "$log" >&2
  fail "$(basename "$target") ran $ran of the ${#inputs[@]} inputs in $corpus"
}
echo "$(basename "$target"): ${#inputs[@]} inputs of $corpus, every promise kept"
