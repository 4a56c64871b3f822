#!/usr/bin/env bash
# Lists every C++ source whose layout differs from what clang-format makes of it (.clang-format
# at the top of the tree) and fails when there is one. Fix a listed file with
# `clang-format -i FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=${CLANG_FORMAT:-clang-format}
command -v "$formatter" >/dev/null || { echo "check-format: $formatter is not installed" >&2; exit 2; }

# The project's own sources: tracked files in a checkout, else every file below the source
# folders (an unpacked copy); build trees are never looked at.
list_sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -- '*.cpp' '*.h' '*.cpp.in' '*.h.in'
  else
    find platform editor skinc player tests bench fuzz cmake \
      \( -name '*.cpp' -o -name '*.h' -o -name '*.cpp.in' -o -name '*.h.in' \) 2>/dev/null
  fi
}

misformatted=0
while IFS= read -r file; do
  [[ -f "$file" ]] || continue
  if ! "$formatter" --style=file --assume-filename="${file%.in}" <"$file" | cmp -s - "$file"; then
    echo "$file"
    misformatted=$((misformatted + 1))
  fi
done < <(list_sources | sort)

if ((misformatted > 0)); then
  echo "check-format: $misformatted file(s) differ from clang-format's layout" >&2
  exit 1
fi
