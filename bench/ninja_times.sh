#!/usr/bin/env bash
# Where a build's time went, from Ninja's own log: the compile time of each
# target and of its slowest files, and the time spent linking and archiving.
#   ninja_times.sh BUILD_DIR [FILES]   prints markdown tables (FILES: how many
#                                      of the slowest files to list, default 15)
# A step's time is its wall time as Ninja saw it; on a machine that runs one
# job per core and nothing else, that is its CPU time. Each output counts
# once, with its last build.
set -euo pipefail
dir=${1:?usage: $0 BUILD_DIR [FILES]}
files=${2:-15}
log=$dir/.ninja_log
[ -f "$log" ] || {
  echo "no $log: build $dir with Ninja first" >&2
  exit 1
}

# One line a step: kind, target, seconds, file. An edge with several outputs
# has a line for each in the log, with the same times and command hash: it
# counts once, under its main output (an object, a program or a library).
steps() {
  awk -F'\t' '
    function rank(out) {
      if (out ~ /^\//) return 0
      if (out ~ /\.o$/) return 3
      if (out ~ /(^|\/)lib[^\/]+\.a$/ || out !~ /[.\/]/ || out ~ /^(tests|bench)\/[^\/.]+$/) return 2
      return 1
    }
    /^#/ { next }
    {
      edge = $1 " " $2 " " $5
      # Later builds replace earlier ones: one entry an output, the last.
      if ($4 in of) delete main[of[$4]]
      of[$4] = edge
      if (!(edge in main) || rank($4) > rank(main[edge])) main[edge] = $4
      secs[edge] = ($2 - $1) / 1000
    }
    END {
      for (edge in main) {
        out = main[edge]
        kind = "other"; target = out; file = out
        if (match(out, /[^\/]+\.dir\//)) {
          target = substr(out, RSTART, RLENGTH - 5)
          file = substr(out, RSTART + RLENGTH)
          sub(/\.o$/, "", file)
          kind = (out ~ /\.o$/) ? "compile" : "other"
        } else if (rank(out) == 2) {
          kind = "link"; sub(/^.*\//, "", target); sub(/^lib/, "", target); sub(/\.a$/, "", target)
        }
        printf "%s\t%s\t%.2f\t%s\n", kind, target, secs[edge], file
      }
    }' "$log"
}

all=$(steps)
total() { awk -F'\t' -v k="$1" '$1 == k { s += $3 } END { printf "%.1f", s }' <<<"$all"; }

echo "Compile $(total compile) s, link and archive $(total link) s, other steps $(total other) s."
echo
echo "| Target | Files | Compile (s) | Link (s) |"
echo "|---|---:|---:|---:|"
awk -F'\t' '
  $1 == "compile" { c[$2] += $3; n[$2]++ }
  $1 == "link" { l[$2] += $3 }
  END {
    for (t in c) printf "%s\t%d\t%.1f\t%.1f\n", t, n[t], c[t], l[t]
    for (t in l) if (!(t in c)) printf "%s\t0\t0.0\t%.1f\n", t, l[t]
  }' <<<"$all" | sort -t$'\t' -k3,3nr -k4,4nr | awk -F'\t' '{ printf "| %s | %s | %s | %s |\n", $1, $2, $3, $4 }'
echo
echo "The $files slowest files:"
echo
echo "| File | Target | Compile (s) |"
echo "|---|---|---:|"
awk -F'\t' '$1 == "compile"' <<<"$all" | sort -t$'\t' -k3,3nr | head -n "$files" |
  awk -F'\t' '{ printf "| %s | %s | %s |\n", $4, $2, $3 }'
