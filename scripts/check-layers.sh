#!/usr/bin/env bash
# Lists every #include that points against the layer order and fails when there is one:
#
#   platform -> editor/res -> editor/files -> editor/model -> editor/folders (the messages
#            between running instances)
#            -> editor/app, editor/views, editor/publish, editor/scrambler, editor/browser
#            -> editor/doc -> editor/sheet -> editor/cli, editor/gui
#   player -> editor/cli, editor/gui (the video export draws with the player's pictures)
#   platform -> skinc (Tessel: nothing of Quillet)
#   platform, editor/res, editor/files, editor/model -> player (the player: only what both
#            programs read, the show file and its model, the scrambled-file reader, shared values)
#   platform/qt: the platform's Qt side (the only Qt in platform), for the windows of both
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
    editor/folders/*) echo "platform editor/res editor/files editor/model editor/folders" ;;
    editor/app/* | editor/views/* | editor/publish/* | editor/scrambler/* | editor/browser/*)
      local area=${1#editor/}
      area=editor/${area%%/*}
      echo "platform editor/res editor/files editor/model editor/folders $area" ;;
    editor/doc/*) echo "platform editor/res editor/files editor/model editor/folders editor/app editor/views editor/publish editor/scrambler editor/doc" ;;
    editor/sheet/*) echo "platform editor/res editor/files editor/model editor/folders editor/app editor/views editor/publish editor/scrambler editor/doc editor/sheet" ;;
    editor/cli/* | editor/gui/*) echo "platform editor player" ;; # the programs sit on top, over the player too
    editor/*) echo "platform editor" ;;
    skinc/*) echo "platform skinc" ;;
    player/*) echo "platform editor/res editor/files editor/model player" ;;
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
done < <(find platform editor skinc player \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

# The platform layer is Qt-free but for its Qt side, platform/qt.
while IFS=: read -r file line _; do
  echo "$file:$line: includes Qt outside platform/qt"
  status=1
done < <(grep -rn -E '^#include <Q' platform --include='*.h' --include='*.cpp' | grep -v '^platform/qt/')
exit $status
