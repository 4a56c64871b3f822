#!/usr/bin/env bash
# Builds the folder for the thumbnail benchmark: at least 50 real JPEG photographs of 2,000 to
# 6,000 pixels, baseline and progressive, some with EXIF orientation 6 or 8.
#
# The photographs come from Debian's wallpaper packages; each is re-encoded and cropped with
# libvips and cjpeg into several files.
#
#   bench/make-thumbs-folder.sh OUT_DIR [CACHE_DIR]
#
# Needs: apt-get (download only), dpkg, vips (libvips-tools), cjpeg and djpeg
# (libjpeg-turbo-progs), exiftool (libimage-exiftool-perl).
set -euo pipefail
out=${1:?usage: make-thumbs-folder.sh OUT_DIR [CACHE_DIR]}
cache=${2:-${TMPDIR:-/tmp}/quillet-bench-photos}
for tool in vips cjpeg djpeg exiftool dpkg apt-get; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
mkdir -p "$out" "$cache/debs" "$cache/tree"
out=$(cd "$out" && pwd)

# The photographs: two wallpaper packages, downloaded once.
(cd "$cache/debs" && for pkg in lomiri-wallpapers-20.04 mate-backgrounds; do
   ls ${pkg}_*.deb >/dev/null 2>&1 || apt-get download -q "$pkg" >/dev/null
 done)
for deb in "$cache"/debs/*.deb; do dpkg -x "$deb" "$cache/tree"; done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=0
while IFS= read -r photo; do
  width=$(vipsheader -f width "$photo")
  height=$(vipsheader -f height "$photo")
  long=$(( width > height ? width : height ))
  (( long >= 2000 )) || continue
  name=$(basename "${photo%.*}" | tr -c 'A-Za-z0-9_\n-' '_')
  source="$work/$name.v"
  # Not wider than 6,000 pixels.
  if (( long > 6000 )); then
    vips crop "$photo" "$source" 0 0 $(( width > 6000 ? 6000 : width )) $(( height > 6000 ? 6000 : height ))
  else
    vips copy "$photo" "$source"
  fi
  width=$(vipsheader -f width "$source")
  height=$(vipsheader -f height "$source")

  vips jpegsave "$source" "$out/$name-baseline.jpg" --Q 90 --strip
  vips copy "$source" "$work/$name.ppm"
  cjpeg -quality 88 -progressive -outfile "$out/$name-progressive.jpg" "$work/$name.ppm"
  rm -f "$work/$name.ppm"
  # The middle 80 %, turned on its side by its EXIF tag.
  vips crop "$source" "$work/$name-crop.v" $(( width / 10 )) $(( height / 10 )) $(( width * 8 / 10 )) $(( height * 8 / 10 ))
  vips jpegsave "$work/$name-crop.v" "$out/$name-rotated6.jpg" --Q 85 --strip
  exiftool -q -n -Orientation=6 -overwrite_original "$out/$name-rotated6.jpg"
  vips jpegsave "$work/$name-crop.v" "$out/$name-rotated8.jpg" --Q 80 --strip --interlace
  exiftool -q -n -Orientation=8 -overwrite_original "$out/$name-rotated8.jpg"
  count=$(( count + 4 ))
  # Large photographs give one more file: the top left 60 %.
  if (( width * 6 / 10 >= 2000 || height * 6 / 10 >= 2000 )); then
    vips crop "$source" "$work/$name-corner.v" 0 0 $(( width * 6 / 10 )) $(( height * 6 / 10 ))
    vips jpegsave "$work/$name-corner.v" "$out/$name-corner.jpg" --Q 92
    count=$(( count + 1 ))
  fi
  rm -f "$work"/*.v
done < <(find "$cache/tree" -iname '*.jpg' | sort)
echo "$count photographs in $out"
(( count >= 50 )) || { echo "fewer than 50 photographs" >&2; exit 1; }
