#!/usr/bin/env bash
# Times Quillet's thumbnail production against vipsthumbnail on one folder of JPEG photographs,
# both single-threaded, at T = 200 (pictures fitted into 195 x 195), in one run; quillet-cli
# without the shared thumbnail cache, which would make every round after the first a warm one.
#
#   bench/thumbs-vs-vips.sh QUILLET_CLI PHOTO_DIR [ROUNDS]
#
# QUILLET_CLI is an optimised build of quillet-cli (not a sanitizer build). PHOTO_DIR comes
# from bench/make-thumbs-folder.sh. Each tool runs ROUNDS times (default 3) after one warm-up
# run that brings the files into the page cache; the best round counts.
set -euo pipefail
cli=${1:?usage: thumbs-vs-vips.sh QUILLET_CLI PHOTO_DIR [ROUNDS]}
dir=${2:?usage: thumbs-vs-vips.sh QUILLET_CLI PHOTO_DIR [ROUNDS]}
rounds=${3:-3}
command -v vipsthumbnail >/dev/null || { echo "missing vipsthumbnail (libvips-tools)" >&2; exit 1; }
shopt -s nullglob
photos=("$dir"/*.jpg)
n=${#photos[@]}
(( n > 0 )) || { echo "no JPEG files in $dir" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

now() { date +%s%N; }
best_vips=0
best_quillet=0
"$cli" thumbs "$dir" --size 2 --jobs 1 --no-cache >/dev/null
VIPS_CONCURRENCY=1 vipsthumbnail "${photos[@]}" -s '195x195>' -o "$out/%s.jpg"
for ((round = 0; round < rounds; ++round)); do
  start=$(now)
  VIPS_CONCURRENCY=1 vipsthumbnail "${photos[@]}" -s '195x195>' -o "$out/%s.jpg"
  took=$(( $(now) - start ))
  (( best_vips == 0 || took < best_vips )) && best_vips=$took
  start=$(now)
  "$cli" thumbs "$dir" --size 2 --jobs 1 --no-cache >/dev/null
  took=$(( $(now) - start ))
  (( best_quillet == 0 || took < best_quillet )) && best_quillet=$took
done
awk -v n="$n" -v v="$best_vips" -v q="$best_quillet" 'BEGIN {
  printf "%d photographs\n", n
  printf "vipsthumbnail (VIPS_CONCURRENCY=1): %8.1f ms, %6.2f ms per photo\n", v / 1e6, v / 1e6 / n
  printf "quillet-cli thumbs --size 2:        %8.1f ms, %6.2f ms per photo\n", q / 1e6, q / 1e6 / n
  printf "ratio quillet / vips: %.2f\n", q / v
}'
