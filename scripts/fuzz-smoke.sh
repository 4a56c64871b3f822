#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build for a few seconds on its corpus: a quick check that
# the targets build, start and survive their seeds, not a fuzzing campaign.
#   scripts/fuzz-smoke.sh BUILD_DIR [SECONDS]
# Each target keeps its corpus in BUILD_DIR/corpus/<target>/, seeded from fuzz/corpus/<target>/
# (real files of the format, and every input that once found a fault) and from tests/data where
# the project has samples of the format; what a run finds stays there for the next.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: fuzz-smoke.sh BUILD_DIR [SECONDS]}
seconds=${2:-5}

seeds_for() {
  [[ -d fuzz/corpus/$1 ]] && find "fuzz/corpus/$1" -type f
  case "$1" in
    image_decode_fuzz) ls tests/data/imaging/*.{jpg,png,gif,tif} 2>/dev/null ;;
    avi_header_fuzz) ls tests/data/imaging/*.avi 2>/dev/null ;;
    *) ;;
  esac
}

status=0
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  target="$build/bin/$name"
  [[ -x "$target" ]] || { echo "fuzz-smoke: $target was not built" >&2; status=1; continue; }
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  while IFS= read -r seed; do cp -n "$seed" "$corpus/" 2>/dev/null || true; done < <(seeds_for "$name")
  # Findings go to the build folder, not the working folder.
  if "$target" -max_total_time="$seconds" -artifact_prefix="$build/" -print_final_stats=0 \
      "$corpus" >"$build/$name.log" 2>&1; then
    echo "fuzz-smoke: $name ran ${seconds}s: $(grep -o 'stat::number_of_executed_units: *[0-9]*\|#[0-9]*.*DONE.*' "$build/$name.log" | tail -1)"
  else
    echo "fuzz-smoke: $name FAILED, see $build/$name.log" >&2
    tail -30 "$build/$name.log" >&2
    status=1
  fi
done
exit $status
