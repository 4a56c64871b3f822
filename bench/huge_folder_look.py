#!/usr/bin/python3
"""A look at the real program on a folder of tens of thousands of photographs, under Xvfb with a
window manager and the accessibility bridge on (the guiharness in shared/tools):

  - the time from the program's start on the folder to the first screen of its grid painted
    (screenshots of the window until the grid's cells show, about 0.3 s apart);
  - resident memory (from /proc) the whole time, while the grid is scrolled with the wheel and
    paged through to its end and back;
  - the time from choosing another folder (the program started anew on the small one while the
    large one is listed makes no sense, so: End, then Home, then the wheel) is left to
    huge_folder_bench's stop part;
  - a screenshot of the window after the scroll (OUT_DIR/after-scroll.png) to look at.

  /usr/bin/python3 bench/huge_folder_look.py build/bench/bin/quillet /tmp/huge-50000 [OUT_DIR]

Needs xvfb, at-spi2-core, python3-pyatspi, xdotool, imagemagick and openbox (the harness's
README lists them); says what is missing otherwise.
"""
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
for candidate in (os.path.join(HERE, "..", "..", "shared", "tools", "guiharness"),
                  "/work/shared/tools/guiharness"):
    if os.path.exists(os.path.join(candidate, "guiharness.py")):
        sys.path.insert(0, candidate)
        break


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return -1.0


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, folder = sys.argv[1], sys.argv[2]
    out = sys.argv[3] if len(sys.argv) > 3 else "/tmp/quillet-huge-look"
    missing = [tool for tool in ("Xvfb", "xdotool", "import", "openbox", "dbus-daemon")
               if not shutil.which(tool)]
    if missing:
        print("huge_folder_look: missing tools:", " ".join(missing))
        return 2
    try:
        import guiharness as gh
    except ImportError:
        print("huge_folder_look: the guiharness (shared/tools/guiharness) is not there")
        return 2
    os.makedirs(out, exist_ok=True)
    session = gh.start_session(wm="openbox", screen="1280x1024x24")
    small = os.path.join(out, "small-folder")
    if not os.path.isdir(small):
        os.makedirs(small)
        for name in sorted(os.listdir(folder))[:50]:
            os.link(os.path.join(folder, name), os.path.join(small, name))

    def first_screen(target, shot):
        """Starts the program on the folder; seconds to the window and to the first screenshot
        that shows the grid's cells (their grey frames or pictures on grey: thousands of pixels
        of exactly the cells' grey), taken with whole-screen screenshots one after the other
        (no look-up in the accessibility tree, which would wait for the program)."""
        started = time.monotonic()
        app = gh.app([os.path.abspath(program), target], cwd=session.dir, timeout=120)
        shown = time.monotonic() - started
        seen = None
        while time.monotonic() - started < 120:
            taken = time.monotonic() - started
            gh.screenshot(shot)
            if gh.count_pixels(shot, lambda c: c[0] == 0x80 and c[1] == 0x80
                               and c[2] == 0x80) > 5000:
                seen = taken
                break
        return app, shown, seen

    # The small folder first, then the large one (which stays for the scroll).
    app, small_shown, small_seen = first_screen(small, os.path.join(out, "first-small.png"))
    app.proc.terminate()
    app.proc.wait(timeout=30)
    app, window_shown, first_seen = first_screen(folder, os.path.join(out, "first.png"))
    peak = rss_mb(app.pid)
    peak = max(peak, rss_mb(app.pid))
    frame = gh.find("frame", timeout=30)
    # A tip of the day may open over the window: it goes first.
    try:
        gh.find("dialog", timeout=2)
        gh.key("Escape")
        gh.wait_gone("dialog", timeout=5)
    except Exception:
        pass
    grid = gh.find("list", pred=lambda acc: acc.childCount > 1000, timeout=60)
    x, y, w, h = gh.extents(grid)
    peak = max(peak, rss_mb(app.pid))
    cells = grid.childCount
    print(f"look: {cells} cells: window shown {window_shown:.2f} s after the start, first "
          f"screen of cells in the screenshot taken {first_seen} s after it; 50 photos: "
          f"{small_shown:.2f} s and {small_seen} s; resident {rss_mb(app.pid):.0f} MB; "
          f"load {load()}")

    # Scrolled: the wheel over the grid, then paged to the end and back.
    gh._xdo("mousemove", str(x + w // 2), str(y + h // 2))
    wheel_start = time.monotonic()
    for _ in range(20):
        gh._xdo("click", "--repeat", "25", "--delay", "16", "5")
        peak = max(peak, rss_mb(app.pid))
    wheel_time = time.monotonic() - wheel_start
    gh.click((x + 40, y + 40))
    for _ in range(3):
        gh.key("End")
        time.sleep(1.0)
        peak = max(peak, rss_mb(app.pid))
        gh.key("Home")
        time.sleep(1.0)
        peak = max(peak, rss_mb(app.pid))
    for _ in range(40):
        gh._xdo("key", "--repeat", "10", "--delay", "30", "Next")
        peak = max(peak, rss_mb(app.pid))
    time.sleep(2.0)
    gh.screenshot(os.path.join(out, "after-scroll.png"), frame)
    print(f"look: after 500 wheel notches ({wheel_time:.1f} s), End/Home three times and 400 "
          f"Page Downs: resident {rss_mb(app.pid):.0f} MB, highest {peak:.0f} MB; screenshot "
          f"{out}/after-scroll.png; load {load()}")
    gh.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
