#!/usr/bin/env bash
# The real program's first screen of a photo folder, from its own timing trace (QUILLET_TRACE):
# Quillet started on the folder under Xvfb with openbox, in a fresh home with an empty
# thumbnail cache (cold), then once more with the cache the first start filled (warm); once
# with the accessibility bridge on (an AT-SPI bus, as the end-to-end walks run it) and once
# without. Prints each start's marks in seconds since the process started:
#   window-shown           the main window shown, its folder chosen
#   folder-listed          the folder's listing taken by the window
#   first-grid-paint       the folder's cells painted (frames while their pictures come)
#   first-screen-pictures  every cell in sight painted with its picture
#   all-thumbnails         the last thumbnail made
# and keeps a screenshot of the screen taken as soon as the first screen's pictures were
# marked (first-screen-<mode>-<cache>.png in the kept folder).
#
# Usage: bench/quillet-first-screen.sh BUILD_DIR PHOTO_DIR [KEEP_DIR]
#   e.g. bench/link-photos.sh /work/photos/real /tmp/warm-1000 1000
#        bench/quillet-first-screen.sh build/bench /tmp/warm-1000
# Needs: Xvfb, openbox, dbus-daemon, at-spi2-core, python3-pyatspi, imagemagick (import); the
# harness in ../shared/tools/guiharness (GUIHARNESS=DIR for another place).
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
build=$(realpath "$1")
photos=$(realpath "$2")
keep=${3:-$(mktemp -d /tmp/quillet-first-screen.XXXXXX)}
mkdir -p "$keep"
keep=$(realpath "$keep")
program="$build/bin/quillet"
here=$(cd "$(dirname "$0")" && pwd)
harness=${GUIHARNESS:-$(realpath "$here/../../shared/tools/guiharness" 2>/dev/null || true)}
[ -d "$harness" ] || harness=/work/shared/tools/guiharness

missing=()
[ -x "$program" ] || missing+=("$program (build the quillet target)")
[ -d "$photos" ] || missing+=("the photo folder $photos")
for tool in Xvfb openbox dbus-daemon dbus-run-session import xprop; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=("at-spi2-core")
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=("python3-pyatspi")
[ -f "$harness/guiharness.py" ] || missing+=("the GUI harness (guiharness.py in $harness)")
if [ ${#missing[@]} -gt 0 ]; then
  printf 'quillet-first-screen: missing: %s\n' "${missing[@]}" >&2
  exit 1
fi

echo "quillet-first-screen: $(find "$photos" -maxdepth 1 -type f | wc -l) files in $photos;" \
  "$(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"

# One process per mode: the harness binds to one session per process.
for mode in ${QUILLET_FIRST_SCREEN_MODES:-accessible plain}; do
  BENCH_DIR=$here /usr/bin/python3 - "$mode" "$program" "$photos" "$keep" "$harness" <<'PY'
import os, signal, subprocess, sys, tempfile, time

sys.path.insert(0, os.environ["BENCH_DIR"])
import plain_desktop

mode, program, photos, keep, harness = sys.argv[1:6]
MARKS = ["window-shown", "folder-listed", "first-grid-paint", "first-screen-pictures", "all-thumbnails"]


def read_marks(path):
    marks = {}
    try:
        with open(path) as f:
            for line in f:
                name, _, seconds = line.strip().partition(" ")
                if name and seconds and name not in marks:
                    marks[name] = float(seconds)
    except FileNotFoundError:
        pass
    return marks


def watch(proc, trace, shot, display, limit=300):
    """Polls the trace until the run is over; a screenshot once the first screen is marked."""
    shot_taken = False
    end = time.monotonic() + limit
    while time.monotonic() < end:
        marks = read_marks(trace)
        if not shot_taken and "first-screen-pictures" in marks:
            subprocess.run(["import", "-display", display, "-window", "root", shot],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shot_taken = True
        if "all-thumbnails" in marks and shot_taken:
            return marks
        if proc.poll() is not None:
            return marks
        time.sleep(0.01)
    return read_marks(trace)


def report(cache, marks):
    cells = "  ".join(
        f"{name} {marks[name]:.3f}" if name in marks else f"{name} -" for name in MARKS)
    chosen = marks.get("folder-chosen")
    extra = ""
    if chosen is not None and "first-screen-pictures" in marks:
        extra = f"  (first screen {marks['first-screen-pictures'] - chosen:.3f} after the choice)"
    print(f"{mode:10s} {cache:4s}: {cells}{extra}", flush=True)


def stop_program(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


if mode == "accessible":
    sys.path.insert(0, harness)
    import guiharness as gh
    session = gh.start_session(wm="openbox")
    home = os.path.join(session.dir, "home")
    os.makedirs(home)
    for cache in ("cold", "warm"):
        trace = os.path.join(keep, f"trace-{mode}-{cache}.txt")
        if os.path.exists(trace):
            os.remove(trace)
        started = gh.app([program, photos], env={"HOME": home, "QUILLET_TRACE": trace},
                         cwd=home, focus=False)
        marks = watch(started.proc, trace, os.path.join(keep, f"first-screen-{mode}-{cache}.png"),
                      session.display)
        report(cache, marks)
        stop_program(started.proc)
    gh.stop()
else:
    work = tempfile.mkdtemp(prefix="quillet-first-screen-")
    env = plain_desktop.fresh_environment(work)
    display_processes = plain_desktop.start(env, "1280x1024x24",
                                            open(os.path.join(keep, "log-openbox.txt"), "w"),
                                            "quillet-first-screen")
    display = env["DISPLAY"]
    try:
        for cache in ("cold", "warm"):
            trace = os.path.join(keep, f"trace-{mode}-{cache}.txt")
            if os.path.exists(trace):
                os.remove(trace)
            # A session bus of its own without an accessibility bus: the bridge stays off.
            proc = subprocess.Popen(["dbus-run-session", "--", program, photos],
                                    env={**env, "QUILLET_TRACE": trace}, cwd=env["HOME"],
                                    stdout=open(os.path.join(keep, f"log-{mode}-{cache}.txt"), "w"),
                                    stderr=subprocess.STDOUT, start_new_session=True)
            marks = watch(proc, trace, os.path.join(keep, f"first-screen-{mode}-{cache}.png"),
                          display)
            report(cache, marks)
            # The program and its session bus, by the group this script started.
            os.killpg(proc.pid, signal.SIGTERM)
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
    finally:
        plain_desktop.stop(display_processes)
PY
done
echo "quillet-first-screen: traces and screenshots in $keep"
