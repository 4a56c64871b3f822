#!/usr/bin/env bash
# Times the player from its trace, each measurement on a quiet machine and again while one busy
# process per core competes (started and stopped here, at the script's own priority), quiet and
# loaded runs alternating in rounds within one run, all on a virtual X server of 1920 x 1080:
#   first    start to the first picture of a 1,000-entry show
#   advance  from an advance to the next 24-megapixel JPEG painted, counted when the trace says
#            the picture was decoded ahead: median and 99th percentile over all rounds
#   frames   the time between two frames painted during a change of pictures (every effect in
#            turn), as the window paints them: median, 99th percentile, longest
# Usage: bench/orvane-timings.sh build/bench/bin/orvane
#   ORVANE_BENCH_PHOTOS=DIR    real photographs (/work/photos/real unless given): those of at
#                              least 24 megapixels for the advance, any for the changes; without
#                              them generated pictures stand in, and the script says so
#   ORVANE_BENCH_ROUNDS=N      rounds of a quiet and a loaded run (2)
#   ORVANE_BENCH_ADVANCES=N    advances per run (16; with 2 rounds 32 per condition)
#   ORVANE_BENCH_TIMER=S       seconds per picture in the advance's show, quiet (3) and
#   ORVANE_BENCH_LOADED_TIMER=S  loaded (10): the preloader works below the window's priority,
#                              so under load a decode ahead takes seconds; an advance that came
#                              before its picture was ready is counted apart
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Everything runs on an X server of its own, as a desktop shows the player's window.
if [ -z "${ORVANE_BENCH_ON_XVFB:-}" ]; then
  missing=""
  for tool in Xvfb python3 identify convert nproc; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
  done
  if [ -n "$missing" ]; then
    echo "orvane-timings.sh needs:$missing (Xvfb: xvfb; identify and convert: imagemagick)" >&2
    exit 1
  fi
  ORVANE_BENCH_ON_XVFB=1 XVFB_SCREEN=1920x1080x24 exec "$here/../tests/support/with-xvfb.sh" "$0" "$@"
fi

player=$(realpath "$1")
photos=${ORVANE_BENCH_PHOTOS:-/work/photos/real}
rounds=${ORVANE_BENCH_ROUNDS:-2}
advances=${ORVANE_BENCH_ADVANCES:-16}
timer=${ORVANE_BENCH_TIMER:-3}
loaded_timer=${ORVANE_BENCH_LOADED_TIMER:-10}
cores=$(nproc)
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-timings-XXXXXX")

load=()
start_load() {
  for _ in $(seq "$cores"); do
    sh -c 'while :; do :; done' &
    load+=($!)
  done
}
stop_load() {
  [ ${#load[@]} -eq 0 ] && return
  kill "${load[@]}" 2>/dev/null || true
  wait "${load[@]}" 2>/dev/null || true
  load=()
}
trap 'stop_load; rm -rf "$work"' EXIT
cd "$work"

# The pictures: real photographs where there are some (hard links, else copies), under
# distinct names.
big=()
any=()
if [ -d "$photos" ]; then
  while IFS= read -r file; do
    size=$(identify -ping -format '%w %h' "$file[0]" 2>/dev/null) || continue
    read -r w h <<<"$size"
    any+=("$file")
    [ $((w * h)) -ge 24000000 ] && big+=("$file")
  done < <(find "$photos" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | sort)
fi
if [ ${#big[@]} -eq 0 ]; then
  echo "note: no photographs of 24 megapixels in $photos: generated 6000 x 4000 gradients stand in"
  for colour in red green blue; do
    convert -size 6000x4000 "gradient:$colour-white" -quality 90 "gen-$colour.jpg"
    big+=("$work/gen-$colour.jpg")
  done
fi
if [ ${#any[@]} -eq 0 ]; then any=("${big[@]}"); fi
echo "advance: ${#big[@]} photographs of 24 megapixels or more; changes: ${#any[@]} photographs"
convert -size 640x480 gradient:yellow-black small.jpg

place() { # source name -> the path of a link or copy in the work folder
  ln "$1" "$2" 2>/dev/null || cp "$1" "$2"
  echo "$work/$2"
}

write_show() { # file timer fadein entries...
  local file=$1 timer=$2 fadein=$3
  shift 3
  {
    printf '; IMPORTANT: Do not manually edit this file !\r\n[Orvane]\r\nInternet=http://www.orvane.example\r\nFILEVERSION=032000\r\n'
    printf '[SETTINGS]\r\nTIMER=%s\r\nAUTOEXIT=1\r\nWRAP=0\r\nFULLSCREEN=0\r\nWIDTH=1920\r\nHEIGHT=1080\r\nFADEIN=%s\r\nFADEOUT=0\r\nSHOWBUTTONS=0\r\n' "$timer" "$fadein"
    local n=0
    for image in "$@"; do printf '[IMG%04d]\r\nIMAGE=%s\r\n' "$n" "$image"; n=$((n + 1)); done
  } >"$file"
}

# 1,000 small entries for the start.
entries=()
for _ in $(seq 1000); do entries+=(small.jpg); done
write_show long.ini 1 0 "${entries[@]}"
# The advance: the big photographs in turn, one more entry than advances.
entries=()
for i in $(seq 0 "$advances"); do
  entries+=("$(place "${big[$((i % ${#big[@]}))]}" "big-$i.jpg")")
done
write_show big-quiet.ini "$timer" 0 "${entries[@]}"
write_show big-loaded.ini "$loaded_timer" 0 "${entries[@]}"
# The changes: every effect in turn (23), one second per picture.
entries=()
for i in $(seq 0 12); do
  entries+=("$(place "${any[$((i * 7 % ${#any[@]}))]}" "change-$i.jpg")")
done
write_show changes.ini 1 23 "${entries[@]}"

us() { date +%s%6N; }

run_first() { # condition round
  rm -f "first.jsonl"
  local start pid
  start=$(us)
  timeout 60 "$player" /view "$work/long.ini" --trace first.jsonl >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 2000); do grep -q '"painted"' first.jsonl 2>/dev/null && break; sleep 0.01; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "{\"condition\":\"$1\",\"measure\":\"first\",\"start\":$start}" >>results.jsonl
  sed "s/^/{\"condition\":\"$1\",\"measure\":\"first\",\"line\":/; s/\$/}/" first.jsonl >>results.jsonl
}

run_show() { # condition measure show
  rm -f "$2.jsonl"
  timeout 600 "$player" /view "$work/$3" --trace "$2.jsonl" >/dev/null 2>&1 || true
  sed "s/^/{\"condition\":\"$1\",\"measure\":\"$2\",\"line\":/; s/\$/}/" "$2.jsonl" >>results.jsonl
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); competing load: $cores busy processes"
: >results.jsonl
for round in $(seq "$rounds"); do
  for condition in quiet loaded; do
    [ "$condition" = loaded ] && start_load
    run_first "$condition"
    run_show "$condition" advance "big-$condition.ini"
    run_show "$condition" frames changes.ini
    [ "$condition" = loaded ] && stop_load
    echo "round $round, $condition: done (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  done
done

/usr/bin/python3 - results.jsonl <<'PY'
import json, math, sys

def percentile(values, share):
    ordered = sorted(values)
    return ordered[max(0, math.ceil(share * len(ordered)) - 1)]

firsts = {"quiet": [], "loaded": []}
advances = {"quiet": [], "loaded": []}
waited = {"quiet": 0, "loaded": 0}
frames = {"quiet": [], "loaded": []}
runs = []
for raw in open(sys.argv[1]):
    record = json.loads(raw)
    # A run begins with the script's own start time (the first picture) or the trace's start.
    if "start" in record or (record["measure"] != "first" and record["line"]["event"] == "start"):
        runs.append({"condition": record["condition"], "measure": record["measure"],
                     "start": record.get("start"), "events": []})
    if "line" in record:
        runs[-1]["events"].append(record["line"])

for run in runs:
    c, events = run["condition"], run["events"]
    if run["measure"] == "first":
        painted = [e["us"] for e in events if e["event"] == "painted" and e["index"] == 0]
        if painted:
            firsts[c].append((painted[0] - run["start"]) / 1000)
    elif run["measure"] == "advance":
        asked = {}
        for e in events:
            if e["event"] == "advance":
                asked[e["to"]] = e
            elif e["event"] == "painted" and e["index"] in asked:
                a = asked.pop(e["index"])
                if a.get("preloaded"):
                    advances[c].append((e["us"] - a["us"]) / 1000)
                else:
                    waited[c] += 1
    elif run["measure"] == "frames":
        last = None  # the previous frame of the running change
        for e in events:
            if e["event"] == "transition":
                last = None
            elif e["event"] == "frame":
                if last is not None:
                    frames[c].append((e["us"] - last) / 1000)
                last = e["us"]
            elif e["event"] == "painted" and last is not None:
                frames[c].append((e["us"] - last) / 1000)
                last = None

def line(name, values, extra=""):
    if not values:
        return f"{name}: no measurements{extra}"
    return (f"{name}: n={len(values)} median {percentile(values, 0.5):.2f} ms, "
            f"99th percentile {percentile(values, 0.99):.2f} ms, longest {max(values):.2f} ms{extra}")

for c in ("quiet", "loaded"):
    print(f"--- {c}")
    print(line("start to first picture (1,000 entries)", firsts[c]))
    print(line("advance to a preloaded 24 MP JPEG, painted", advances[c],
               f"; {waited[c]} advances waited for their decode"))
    over = sum(1 for v in frames[c] if v > 1000 / 60)
    print(line("change of pictures: time between painted frames", frames[c],
               f"; {over} over 16.7 ms"))
for name, table in (("advance", advances), ("frame", frames)):
    if table["quiet"] and table["loaded"]:
        print(f"loaded / quiet, 99th percentile of the {name}: "
              f"{percentile(table['loaded'], 0.99) / percentile(table['quiet'], 0.99):.2f}")
PY
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
