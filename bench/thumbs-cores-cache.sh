#!/usr/bin/env bash
# Thumbnail production on every core and from the shared thumbnail cache, against
# vipsthumbnail, at T = 200 (pictures fitted into 195 x 195), ratios taken within one run.
#
#   bench/thumbs-cores-cache.sh QUILLET_CLI [WORK_DIR] [ROUNDS]
#
# QUILLET_CLI is an optimised build of quillet-cli (not a sanitizer build). The script makes its
# own photographs with ImageMagick: photo-like JPEGs of 2,000 to 6,000 pixels (plasma fractals
# with grain, some portrait, every second one progressive), 24 distinct ones linked into
#   WORK_DIR/cold: 60 files, timed cold (empty cache) on every core and on one core, and
#                  VIPS_CONCURRENCY=1 vipsthumbnail over the same files;
#   WORK_DIR/warm: 1,000 files, timed cold once (which fills the cache) and then warm.
# Each measurement runs ROUNDS times (default 3) after a warm-up that brings the files into
# the page cache; the best round counts. Without vipsthumbnail (libvips-tools) the comparison
# with it is left out. The thumbnail cache is a folder of WORK_DIR ($XDG_CACHE_HOME is set).
set -euo pipefail
cli=${1:?usage: thumbs-cores-cache.sh QUILLET_CLI [WORK_DIR] [ROUNDS]}
work=${2:-${TMPDIR:-/tmp}/quillet-thumbs-bench}
rounds=${3:-3}
command -v convert >/dev/null || { echo "missing convert (imagemagick)" >&2; exit 1; }
cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
mkdir -p "$work/base"
work=$(cd "$work" && pwd)

# The distinct photographs, made once.
sizes=(2048x1536 3000x2000 4000x3000 6000x4000 2400x3200 5000x3334 3264x2448 2000x3000)
for ((i = 0; i < 24; ++i)); do
  size=${sizes[i % ${#sizes[@]}]}
  out="$work/base/photo$(printf %02d "$i").jpg"
  [[ -s $out ]] && continue
  interlace=None
  (( i % 2 == 1 )) && interlace=Plane
  # A small fractal scaled up with grain: smooth areas and fine detail, like a photograph.
  convert -seed "$i" -size 800x600 plasma:fractal -blur 0x1 -resize "$size!" \
    -attenuate 0.4 +noise Gaussian -quality 88 -interlace "$interlace" "$out"
done

fill() { # fill FOLDER COUNT: the distinct photographs under many names (hard links: each name
         # is a file of its own for the cache, and the page cache holds the bytes once)
  local folder=$1 count=$2 bases=("$work"/base/*.jpg)
  mkdir -p "$folder"
  local have
  have=$(find "$folder" -name '*.jpg' | wc -l)
  (( have == count )) && return
  rm -f "$folder"/*.jpg
  for ((i = 0; i < count; ++i)); do
    ln -f "${bases[i % ${#bases[@]}]}" "$folder/img$(printf %04d "$i").jpg" 2>/dev/null ||
      cp "${bases[i % ${#bases[@]}]}" "$folder/img$(printf %04d "$i").jpg"
  done
}
fill "$work/cold" 60
fill "$work/warm" 1000

now() { date +%s%N; }
export XDG_CACHE_HOME="$work/xdg-cache"
# best_of NAME COMMAND...: the fastest of the rounds in ns, into the variable NAME; a command
# starting with "cold" runs with an empty cache.
best_of() {
  local name=$1 best=0 took start
  shift
  for ((round = 0; round < rounds; ++round)); do
    if [[ $1 == cold ]]; then rm -rf "$XDG_CACHE_HOME"; fi
    start=$(now)
    "${@:2}" >/dev/null
    took=$(( $(now) - start ))
    (( best == 0 || took < best )) && best=$took
  done
  printf -v "$name" %s "$best"
}

photos=("$work"/cold/*.jpg)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Warm-up: every file in the page cache.
cat "$work"/cold/*.jpg "$work"/warm/*.jpg >/dev/null

have_vips=0
if command -v vipsthumbnail >/dev/null; then
  have_vips=1
  best_of vips plain env VIPS_CONCURRENCY=1 vipsthumbnail "${photos[@]}" -s '195x195>' -o "$out/%s.jpg"
fi
best_of all cold "$cli" thumbs "$work/cold" --size 2
best_of one cold "$cli" thumbs "$work/cold" --size 2 --jobs 1
best_of allNoCache plain "$cli" thumbs "$work/cold" --size 2 --no-cache
best_of oneNoCache plain "$cli" thumbs "$work/cold" --size 2 --no-cache --jobs 1

# 1,000 photographs: cold once (fills the cache), then warm.
rm -rf "$XDG_CACHE_HOME"
start=$(now)
"$cli" thumbs "$work/warm" --size 2 >/dev/null
coldThousand=$(( $(now) - start ))
best_of warm plain "$cli" thumbs "$work/warm" --size 2

awk -v n="${#photos[@]}" -v hv="$have_vips" -v v="${vips:-0}" -v a="$all" -v o="$one" \
    -v an="$allNoCache" -v on="$oneNoCache" -v ct="$coldThousand" -v w="$warm" \
    -v cores="$(nproc)" 'BEGIN {
  printf "%d photographs (cold), %d cores\n", n, cores
  if (hv) printf "vipsthumbnail (VIPS_CONCURRENCY=1):     %8.1f ms\n", v / 1e6
  printf "quillet cold, every core, cache written: %8.1f ms", a / 1e6
  if (hv) printf "  ratio %.2f", a / v
  printf "\nquillet cold, one core, cache written:   %8.1f ms", o / 1e6
  if (hv) printf "  ratio %.2f", o / v
  printf "\nquillet, every core, no cache:           %8.1f ms", an / 1e6
  if (hv) printf "  ratio %.2f", an / v
  printf "\nquillet, one core, no cache:             %8.1f ms", on / 1e6
  if (hv) printf "  ratio %.2f", on / v
  printf "\n1000 photographs: cold (every core) %.1f ms, warm %.1f ms, %.1f x faster\n",
         ct / 1e6, w / 1e6, ct / w
}'
