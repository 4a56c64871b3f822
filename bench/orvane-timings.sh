#!/usr/bin/env bash
# Times the player from its trace: start to the first picture of a 1,000-entry show, and the
# step from an advance to the next 24-megapixel JPEG painted when it was decoded ahead.
# Usage: bench/orvane-timings.sh build/release/bin/orvane
set -euo pipefail
player=$(realpath "$1")
work=$(mktemp -d)
cd "$work"

# Three different 6000 x 4000 photographs' worth of pixels (24 megapixels each).
for colour in red green blue; do
  convert -size 6000x4000 "gradient:$colour-white" -quality 90 "big-$colour.jpg"
done
convert -size 640x480 gradient:yellow-black small.jpg

write_show() { # file timer entries...
  local file=$1 timer=$2
  shift 2
  {
    printf '; IMPORTANT: Do not manually edit this file !\r\n[Orvane]\r\nInternet=http://www.orvane.example\r\nFILEVERSION=032000\r\n'
    printf '[SETTINGS]\r\nTIMER=%s\r\nAUTOEXIT=1\r\nWRAP=0\r\nFULLSCREEN=0\r\nWIDTH=1920\r\nHEIGHT=1080\r\nFADEIN=0\r\nFADEOUT=0\r\nSHOWBUTTONS=0\r\n' "$timer"
    local n=0
    for image in "$@"; do printf '[IMG%04d]\r\nIMAGE=%s\r\n' "$n" "$image"; n=$((n + 1)); done
  } >"$file"
}

ms() { date +%s%3N; }
# The "ms" of the first trace line of an event for an entry.
field() { grep -m1 "\"event\":\"$2\".*\"index\":$3[,}]" "$1" | sed 's/.*"ms":\([0-9]*\).*/\1/'; }

export QT_QPA_PLATFORM=offscreen

# 1. Start to first picture, 1,000 entries.
images=()
for i in $(seq 1000); do images+=(small.jpg); done
write_show long.ini 1 "${images[@]}"
for run in 1 2 3; do
  rm -f long.jsonl
  start=$(ms)
  timeout 20 "$player" /view "$work/long.ini" --trace long.jsonl >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 200); do grep -q '"painted"' long.jsonl 2>/dev/null && break; sleep 0.01; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "start to first picture (1,000 entries), run $run: $(($(field long.jsonl painted 0) - start)) ms"
done

# 2. Advance to a preloaded 24-megapixel JPEG: the timer asks, the picture is painted.
write_show big.ini 3 big-red.jpg big-green.jpg big-blue.jpg
timeout 60 "$player" /view "$work/big.ini" --trace big.jsonl >/dev/null 2>&1
/usr/bin/python3 - big.jsonl <<'PY'
import json, sys
events = [json.loads(l) for l in open(sys.argv[1])]
asked = {e["to"]: e["ms"] for e in events if e["event"] == "advance"}
for e in events:
    if e["event"] == "painted" and e["index"] in asked:
        print(f"advance to preloaded 24 MP JPEG {e['index']}: {e['ms'] - asked[e['index']]} ms")
PY
cd /
rm -rf "$work"
