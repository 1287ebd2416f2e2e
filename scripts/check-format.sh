#!/usr/bin/env bash
# Fails when a C++ source file differs from what clang-format makes of it.
# With --fix the files are formatted in place.
set -euo pipefail
cd "$(dirname "$0")/.."
# A failing git must stop the check rather than leave it with no files to look at.
listed=$(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp')
files=()
while IFS= read -r f; do
  if [ -f "$f" ]; then files+=("$f"); fi
done <<<"$listed"
if ((${#files[@]} == 0)); then
  echo "check-format: no C++ files found" >&2
  exit 1
fi
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
  echo "clang-format: ${#files[@]} files clean"
fi
