#!/usr/bin/env bash
# Checks the house style without changing a file: clang-format (.clang-format)
# on the C and C++ sources, shellcheck (.shellcheckrc) on the shell scripts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Tracked and new files, so a file not yet committed is checked too.
files() { git ls-files -z --cached --others --exclude-standard -- "$@"; }

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files '*.c' '*.h' '*.cpp' | xargs -0 -r clang-format --dry-run -Werror
  # debian/tests holds autopkgtest's scripts, named without .sh, beside its control file.
  { files '*.sh'; files .ci/run; files 'debian/tests/*' ':!debian/tests/control'; } | xargs -0 -r shellcheck
else
  find src tests bench \( -name '*.c' -o -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 -r clang-format --dry-run -Werror
  find . -path ./build -prune -o \( -name '*.sh' -o -path ./.ci/run \) -print0 \
    -o -path './debian/tests/*' ! -name control -print0 | xargs -0 -r shellcheck
fi
echo "style: clang-format and shellcheck clean"
