#!/usr/bin/env bash
# Times Quillet's thumbnail production against vipsthumbnail on one folder of JPEG photographs,
# at T = 200 (pictures fitted into 195 x 195), side by side in one run: each round runs every
# contender once, one after the other. quillet-cli runs without the shared thumbnail cache,
# which would make every round after the first a warm one.
#
#   bench/thumbs-vs-vips.sh QUILLET_CLI PHOTO_DIR [ROUNDS] [one|all|both]
#
# one (the default): both single-threaded: quillet-cli --jobs 1 against
#   VIPS_CONCURRENCY=1 vipsthumbnail over the whole folder.
# all: every core: quillet-cli --jobs <cores> against the better of two ways of running
#   vipsthumbnail on every core, both timed in every round: one process over the folder with its
#   default concurrency, and <cores> single-threaded processes side by side (xargs -P), each
#   given an equal share of the photographs.
# both: the two comparisons one after the other.
#
# QUILLET_CLI is an optimised build of quillet-cli (not a sanitizer build). PHOTO_DIR holds the
# photographs (bench/make-thumbs-folder.sh, bench/link-photos.sh). Each contender runs once
# first to bring the files into the page cache, then ROUNDS times (default 5); the script prints
# the median and the best of the wall-clock times and of the CPU times (user + system, which a
# busy machine disturbs less), and their ratios. quillet-cli's threads lower their priority by
# 10 nice steps, as the grid's do; vipsthumbnail runs at the same nice level (VIPS_NICE=0 runs
# it at the caller's), so that on a shared machine both compete alike.
set -euo pipefail
usage="usage: thumbs-vs-vips.sh QUILLET_CLI PHOTO_DIR [ROUNDS] [one|all|both]"
cli=${1:?$usage}
dir=${2:?$usage}
rounds=${3:-5}
mode=${4:-one}
case $mode in one | all | both) ;; *) echo "$usage" >&2; exit 2 ;; esac
missing=()
for tool in vipsthumbnail xargs nproc awk; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
(( ${#missing[@]} == 0 )) || { echo "missing: ${missing[*]} (vipsthumbnail: libvips-tools)" >&2; exit 1; }
[[ -x $cli ]] || { echo "not a program: $cli" >&2; exit 1; }
shopt -s nullglob
photos=("$dir"/*.jpg "$dir"/*.JPG "$dir"/*.jpeg)
n=${#photos[@]}
(( n > 0 )) || { echo "no JPEG files in $dir" >&2; exit 1; }
cores=$(nproc)
vips_nice=${VIPS_NICE-10}
out=$(mktemp -d)
times_file=$(mktemp)
trap 'rm -rf "$out" "$times_file"' EXIT

# Runs a command with its output discarded; appends "NAME WALL CPU" (seconds) to the times.
measure() {
  local name=$1
  shift
  local TIMEFORMAT='%R %U %S' took
  took=$({ time "$@" >/dev/null 2>&1; } 2>&1) || { echo "failed: $*" >&2; exit 1; }
  awk -v name="$name" -v t="$took" 'BEGIN { split(t, f, " "); print name, f[1], f[2] + f[3] }' \
    >>"$times_file"
}

vips_one() {
  VIPS_CONCURRENCY=1 nice -n "$vips_nice" vipsthumbnail "${photos[@]}" -s '195x195>' \
    -o "$out/%s.jpg"
}
vips_threads() {
  nice -n "$vips_nice" vipsthumbnail "${photos[@]}" -s '195x195>' -o "$out/%s.jpg"
}
vips_processes() {
  local share=$(( (n + cores - 1) / cores ))
  printf '%s\0' "${photos[@]}" |
    VIPS_CONCURRENCY=1 nice -n "$vips_nice" xargs -0 -P "$cores" -n "$share" \
      vipsthumbnail -s '195x195>' -o "$out/%s.jpg"
}
quillet() {
  "$cli" thumbs "$dir" --size 2 --jobs "$1" --no-cache
}

contenders=()
[[ $mode != all ]] && contenders+=("vips-1" "quillet-1")
[[ $mode != one ]] && contenders+=("vips-threads" "vips-processes" "quillet-all")
run() {
  case $1 in
  vips-1) vips_one ;;
  quillet-1) quillet 1 ;;
  vips-threads) vips_threads ;;
  vips-processes) vips_processes ;;
  quillet-all) quillet "$cores" ;;
  esac
}
for name in "${contenders[@]}"; do # warm-up: the files into the page cache
  run "$name" >/dev/null 2>&1
done
for ((round = 0; round < rounds; ++round)); do
  for name in "${contenders[@]}"; do
    measure "$name" run "$name"
  done
done

echo "$n photographs, $rounds rounds, $cores cores, load average: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v n="$n" -v cores="$cores" '
  { wall[$1] = wall[$1] " " $2; cpu[$1] = cpu[$1] " " $3 }
  function sorted(list, values,   count, i, j, t) {
    count = split(substr(list, 2), values, " ")
    for (i = 2; i <= count; ++i)
      for (j = i; j > 1 && values[j - 1] + 0 > values[j] + 0; --j) {
        t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
      }
    return count
  }
  function median(list,   values, count) {
    count = sorted(list, values)
    return count % 2 ? values[(count + 1) / 2] : (values[count / 2] + values[count / 2 + 1]) / 2
  }
  function best(list,   values) { sorted(list, values); return values[1] }
  function show(label, name) {
    printf "%-44s wall median %7.0f ms best %7.0f ms | cpu median %7.0f ms best %7.0f ms | %6.2f ms/photo\n",
      label, median(wall[name]) * 1000, best(wall[name]) * 1000, median(cpu[name]) * 1000,
      best(cpu[name]) * 1000, median(wall[name]) * 1000 / n
  }
  function ratio(label, q, v) {
    printf "%-44s wall median %.2f best %.2f | cpu median %.2f best %.2f\n", label,
      median(wall[q]) / median(wall[v]), best(wall[q]) / best(wall[v]),
      median(cpu[q]) / median(cpu[v]), best(cpu[q]) / best(cpu[v])
  }
  END {
    if ("quillet-1" in wall) {
      show("vipsthumbnail (VIPS_CONCURRENCY=1)", "vips-1")
      show("quillet-cli thumbs --size 2 --jobs 1", "quillet-1")
      ratio("one core, quillet / vips:", "quillet-1", "vips-1")
    }
    if ("quillet-all" in wall) {
      show("vipsthumbnail, its default concurrency", "vips-threads")
      show("vipsthumbnail, " cores " processes (xargs -P)", "vips-processes")
      show("quillet-cli thumbs --size 2 --jobs " cores, "quillet-all")
      # vipsthumbnail at its best: whichever of its two ways was quicker.
      faster = median(wall["vips-processes"]) < median(wall["vips-threads"]) ? "vips-processes" : "vips-threads"
      ratio("all cores, quillet / vips (" faster "):", "quillet-all", faster)
    }
  }' "$times_file"
