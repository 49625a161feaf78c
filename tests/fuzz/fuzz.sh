#!/usr/bin/env bash
# Fuzzes one target for a fixed time, starting from its corpus in the tree,
# then merges what it kept into a fresh folder: the corpus's seeds and only
# the inputs that reach code the seeds do not. New inputs go to WORK/corpus,
# what breaks a promise or crashes to WORK/artifacts; the final figures (runs,
# runs a second, coverage) close the fuzzing's output.
#   fuzz.sh <fuzz target> <corpus folder> <work folder> <seconds>
set -euo pipefail
usage="usage: $0 <fuzz target> <corpus folder> <work folder> <seconds>"
# Absolute: the merge starts the target again by the name it was given.
target=$(realpath "${1:?$usage}")
corpus=${2:?$usage}
work=${3:?$usage}
seconds=${4:?$usage}
mkdir -p "$work/corpus" "$work/artifacts"
# A level file of a few maps, or a command line, fits in 8 KiB; longer
# inputs only slow each run.
"$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$corpus"

rm -rf "$work/merged"
mkdir "$work/merged"
cp "$corpus"/seed-* "$work/merged/"
# The merge runs the inputs in a child and tries again where one fails; it
# ends with 0 all the same, so a second attempt is the failure.
if ! "$target" -merge=1 -max_len=8192 "$work/merged" "$corpus" "$work/corpus" >"$work/merge.log" 2>&1 ||
  grep -q '^MERGE-OUTER: attempt 2' "$work/merge.log"; then
  cat "$work/merge.log" >&2
  echo "FAIL: the merge into $work/merged failed (above)" >&2
  exit 1
fi
grep -E '^MERGE-OUTER: [0-9]+ new files' "$work/merge.log" || true
echo "merged: $(find "$work/merged" -type f | wc -l) inputs in $work/merged; to keep them:"
echo "  rm -r $corpus && cp -r $work/merged $corpus"
