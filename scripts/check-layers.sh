#!/usr/bin/env bash
# Lists every #include that points against the layer order and fails when there is one:
#
#   platform -> editor/res -> editor/files -> editor/model
#            -> editor/app, editor/views, editor/publish, editor/scrambler, editor/browser
#            -> editor/doc
#            -> editor/cli, editor/gui
#   platform -> skinc (Tessel: nothing of Quillet)
#
# The layers' link checks catch a wrong call; this also catches a wrong include of a header
# that only holds constants or inline code, which leaves nothing for the linker to miss.
set -euo pipefail
cd "$(dirname "$0")/.."

# The folders a layer may include from, beside its own.
allowed_for() {
  case "$1" in
    platform/*) echo "platform" ;;
    editor/res/*) echo "platform editor/res" ;;
    editor/files/*) echo "platform editor/res editor/files" ;;
    editor/model/*) echo "platform editor/res editor/files editor/model" ;;
    editor/app/* | editor/views/* | editor/publish/* | editor/scrambler/* | editor/browser/*)
      local area=${1#editor/}
      area=editor/${area%%/*}
      echo "platform editor/res editor/files editor/model $area" ;;
    editor/doc/*) echo "platform editor/res editor/files editor/model editor/app editor/views editor/publish editor/scrambler editor/doc" ;;
    editor/*) echo "platform editor" ;; # the programs (cli, gui) sit on top
    skinc/*) echo "platform skinc" ;;
    *) echo "" ;;
  esac
}

status=0
while IFS= read -r file; do
  allowed=$(allowed_for "$file")
  [[ -n "$allowed" ]] || continue
  while IFS=: read -r line target; do
    ok=false
    for prefix in $allowed; do
      [[ "$target" == "$prefix"/* ]] && ok=true
    done
    # Only the project's own folders are checked; the generated headers and libraries are not.
    case "$target" in platform/* | editor/* | skinc/* | player/*) ;; *) ok=true ;; esac
    if ! $ok; then
      echo "$file:$line: includes $target against the layer order"
      status=1
    fi
  done < <(grep -n -o -E '^#include "[^"]+"' "$file" | sed -E 's/#include "([^"]+)"/\1/')
done < <(find platform editor skinc \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
exit $status
