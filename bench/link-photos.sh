#!/usr/bin/env bash
# Fills a folder with COUNT photographs for the large-folder benchmarks: hard links (copies
# where the file system refuses links) to the JPEGs of SOURCE_DIR in turn, named
# photo_00001.jpg and on, so every entry is a real photograph and the folder costs little disk.
#
#   bench/link-photos.sh SOURCE_DIR OUT_DIR COUNT
#
# SOURCE_DIR usually comes from bench/make-thumbs-folder.sh. Entries already in OUT_DIR stay.
set -euo pipefail
source_dir=${1:?usage: link-photos.sh SOURCE_DIR OUT_DIR COUNT}
out=${2:?usage: link-photos.sh SOURCE_DIR OUT_DIR COUNT}
count=${3:?usage: link-photos.sh SOURCE_DIR OUT_DIR COUNT}
shopt -s nullglob
photos=("$source_dir"/*.jpg "$source_dir"/*.jpeg)
(( ${#photos[@]} > 0 )) || { echo "no JPEG files in $source_dir" >&2; exit 1; }
mkdir -p "$out"
for ((i = 1; i <= count; ++i)); do
  target=$(printf '%s/photo_%05d.jpg' "$out" "$i")
  [[ -e $target ]] && continue
  photo=${photos[$(( (i - 1) % ${#photos[@]} ))]}
  ln "$photo" "$target" 2>/dev/null || cp "$photo" "$target"
done
echo "$count photographs in $out"
