#!/usr/bin/env bash
# The image viewer opened in the real program, from its own timing trace (QUILLET_TRACE):
# Quillet started on a folder of photos under Xvfb (1920 x 1080) with openbox, in a fresh home;
# once the folder's thumbnails are there (and what a first start shows beside them closed), a click
# into the grid and Home focus its first cell, Enter opens the viewer on the focused cell and
# Escape closes it, several times, stepping between the first two cells. Prints, for each open, the
# time from the command (mark viewer-asked) to the viewer's first full paint (viewer-painted),
# and their median and longest (target: below 150 ms for a 24-megapixel JPEG).
#
# Usage: bench/quillet-viewer-open.sh BUILD_DIR [PHOTO_DIR] [OPENS] [SCREENSHOT.png]
#   without PHOTO_DIR: the two 6000 x 4000 photos viewer_bench makes (run it once first) in
#   /tmp/quillet-viewer-bench; with SCREENSHOT, the screen once the first open was painted
# Needs: Xvfb, openbox, dbus-daemon, xdotool, xprop (and import of imagemagick for a screenshot).
set -euo pipefail
if [ $# -lt 1 ]; then
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
build=$(realpath "$1")
photos=$(realpath "${2:-/tmp/quillet-viewer-bench}")
opens=${3:-9}
shot=${4:+$(realpath "$4")}
program="$build/bin/quillet"
missing=()
[ -x "$program" ] || missing+=("$program (build the quillet target)")
[ -d "$photos" ] || missing+=("the photo folder $photos")
for tool in Xvfb openbox dbus-run-session xdotool xprop; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  printf 'quillet-viewer-open: missing: %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "quillet-viewer-open: $(find "$photos" -maxdepth 1 -type f | wc -l) files in $photos;" \
  "$(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"

BENCH_DIR=$(cd "$(dirname "$0")" && pwd) \
  /usr/bin/python3 - "$program" "$photos" "$opens" "$shot" <<'PY'
import os, shutil, statistics, subprocess, sys, tempfile, time

sys.path.insert(0, os.environ["BENCH_DIR"])
import plain_desktop

program, photos, opens, shot = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
work = tempfile.mkdtemp(prefix="quillet-viewer-open-")
env = plain_desktop.fresh_environment(work)
trace = os.path.join(work, "trace.txt")


def marks():
    try:
        with open(trace) as f:
            return [(line.split()[0], float(line.split()[1])) for line in f if line.strip()]
    except FileNotFoundError:
        return []


def wait_for(condition, what, limit=60):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.01)
    failed = os.path.join(work, "failed.png")
    subprocess.run(["import", "-window", "root", failed], env=env)
    sys.exit("quillet-viewer-open: no %s (screen: %s; trace: %s)" % (what, failed, marks()))


def tidy():
    """Closes what shows beside the main window (a first start's tip of the day, the help
    assistant offered after some quiet seconds), the modal one first, with the window
    manager's Alt+F4."""
    for _ in range(6):
        others = []
        for window in subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                                     env=env, capture_output=True, text=True).stdout.split():
            name = subprocess.run(["xdotool", "getwindowname", window], env=env,
                                  capture_output=True, text=True).stdout.strip()
            if name and not name.endswith(" - Quillet"):
                others.append(window)
        if not others:
            return
        subprocess.run(["xdotool", "windowactivate", "--sync", others[-1], "key", "alt+F4"],
                       env=env, stderr=subprocess.DEVNULL)
        time.sleep(0.3)


def key(name):
    subprocess.run(["xdotool", "key", name], env=env, check=True)


started = plain_desktop.start(env, "1920x1080x24", subprocess.DEVNULL, "quillet-viewer-open")
try:
    proc = subprocess.Popen(["dbus-run-session", "--", program, photos],
                            env={**env, "QUILLET_TRACE": trace}, cwd=env["HOME"],
                            stdout=open(os.path.join(work, "quillet.log"), "w"),
                            stderr=subprocess.STDOUT, start_new_session=True)
    started.append(proc)
    wait_for(lambda: any(name == "all-thumbnails" for name, _ in marks()), "thumbnails", 120)
    time.sleep(1.0)
    tidy()
    # A click into the grid's empty lower right part gives it the keyboard; Home focuses the
    # first cell.
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", " - Quillet$"],
                            env=env, capture_output=True, text=True).stdout.split()[0]
    geometry = dict(line.strip().split(": ", 1) for line in subprocess.run(
        ["xdotool", "getwindowgeometry", window], env=env, capture_output=True,
        text=True).stdout.splitlines()[1:])
    x, y = (int(v) for v in geometry["Position"].split()[0].split(","))
    w, h = (int(v) for v in geometry["Geometry"].split("x"))
    subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env)
    subprocess.run(["xdotool", "mousemove", str(x + w * 9 // 10), str(y + h * 8 // 10), "click",
                    "1"], env=env, check=True)
    time.sleep(0.3)
    key("Home")
    times = []
    for i in range(opens):
        asked_before = sum(1 for name, _ in marks() if name == "viewer-asked")
        tidy()
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env)
        key("Return")
        def painted():
            seen = marks()
            asked = [t for name, t in seen if name == "viewer-asked"]
            if len(asked) <= asked_before:
                return False
            after = [t for name, t in seen if name == "viewer-painted" and t >= asked[-1]]
            if after:
                times.append((after[0] - asked[-1]) * 1000)
                return True
            return False
        wait_for(painted, "viewer paint after open %d" % (i + 1))
        if shot and i == 0:
            subprocess.run(["import", "-window", "root", shot], env=env, check=True)
        time.sleep(0.6)  # the next picture's preparation ends
        key("Escape")
        time.sleep(0.4)
        key("Right" if i % 2 == 0 else "Left")
        time.sleep(0.2)
    print("opens (ms): " + " ".join("%.0f" % t for t in times))
    if os.environ.get("QUILLET_VIEWER_OPEN_MARKS"):
        print(marks())
    print("viewer open to first full paint: median %.0f ms, longest %.0f ms (%d opens; target "
          "below 150 ms)" % (statistics.median(times), max(times), len(times)))
    shutil.rmtree(work, ignore_errors=True)  # kept when the run failed
finally:
    plain_desktop.stop(started)
PY
