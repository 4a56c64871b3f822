#!/usr/bin/python3
"""The folder windows across processes, under Xvfb with openbox (guiharness).

    /usr/bin/python3 tests/e2e/folder_windows_e2e.py --quillet build/asan/bin/quillet \
        [--harness /path/to/guiharness]

The main window opens three sub folders of its image folder in folder windows through the
explorer tree's menu; each is its own process titled "N: FOLDER". Opening the first folder again
starts nothing new. "Arrange/recover all External Windows" places them 10 pixels right and 25
down from each other; closing one window (Alt+F4 through openbox) removes it from the main
window's list; closing the main window closes the other two. It needs the instance bus between
the processes: with the messages local to each process only the starts can be seen. Prints one
JSON line and exits 0 when every step passed.

Not yet seen passing: in its first runs the folder window chosen from the tree's menu with the
keys did not appear within the wait (whether the keys reached the popup is still to be found out).
It is not part of ctest.
"""
import argparse
import json
import os
import signal
import subprocess
import sys
import time
import traceback

FOLDERS = ["alpha", "beta", "gamma"]


def xdo(*args):
    done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True)
    return done.stdout.strip() if done.returncode == 0 else ""


def folder_windows(pictures):
    """{number: window id} of the visible folder windows on the pictures' sub folders."""
    found = {}
    for n in range(1, 20):
        for folder in FOLDERS:
            title = "^%d: %s - Quillet$" % (n, os.path.join(pictures, folder))
            ids = xdo("search", "--onlyvisible", "--name", title).split()
            if ids:
                found[n] = ids[0]
    return found


def position(window):
    out = xdo("getwindowgeometry", window)
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("Position:"):
            x, y = line.split()[1].split(",")
            return int(x), int(y)
    raise AssertionError("no geometry of window %s" % window)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quillet", required=True)
    parser.add_argument("--harness", default=os.environ.get("GUIHARNESS", "/work/shared/tools/guiharness"))
    args = parser.parse_args()
    sys.path.insert(0, args.harness)
    import guiharness as gh

    steps = {}
    result = {"ok": False, "failed_step": None, "steps": steps}
    started_pids = set()

    clock = {"name": None, "start": 0.0}

    def step(name):
        # Each step's time in seconds, taken when the next one begins.
        if clock["name"]:
            steps[clock["name"]] = round(time.monotonic() - clock["start"], 3)
        clock.update(name=name, start=time.monotonic())
        result["failed_step"] = name

    def check(condition, message):
        if not condition:
            raise gh.HarnessError(message)

    try:
        step("session")
        session = gh.start_session(wm="openbox")
        pictures = os.path.join(session.dir, "pictures")
        for folder in FOLDERS:
            os.makedirs(os.path.join(pictures, folder))
        config = os.path.join(os.environ["XDG_CONFIG_HOME"], "Maruvo")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "Quillet V3.ini"), "w", newline="") as f:
            f.write("[SETTINGS]\r\nIMAGEFOLDER=%s\r\nHelp-Assistant=0\r\n[Tip]\r\nStartUp=1\r\n" % pictures)

        step("main window")
        main_window = gh.app([os.path.abspath(args.quillet)], env={"LANG": "C.UTF-8"}, cwd=session.dir)
        gh.find("frame", lambda name: name.endswith("Quillet"), root=main_window)

        step("open three folder windows from the explorer tree")
        tree = gh.find("tree", None, root=main_window)
        for n, folder in enumerate(FOLDERS, start=1):
            cell = gh.find("table cell", folder, root=tree, timeout=10)
            gh.click(cell, button=3)
            # The popup is no child of the application in the accessibility tree: its first
            # item, "Open folder in external window", is chosen with the keys.
            time.sleep(0.5)
            gh.key("Down", "Return")
            gh.wait_until(lambda: n in folder_windows(pictures), 20, "folder window %d" % n)
        windows = folder_windows(pictures)
        started_pids.update(xdo("getwindowpid", w) for w in windows.values())
        check(sorted(windows) == [1, 2, 3], "folder windows %r" % windows)

        step("the same folder again starts nothing")
        gh.click(gh.find("table cell", FOLDERS[0], root=tree), button=3)
        time.sleep(0.5)
        gh.key("Down", "Return")
        time.sleep(1.0)
        check(sorted(folder_windows(pictures)) == [1, 2, 3], "a second window was started")

        step("arrange")
        gh.click(gh.find("menu item", "Image Folder", root=main_window))
        gh.click(gh.find("menu item", "Arrange/recover all External Windows"))
        gh.wait_until(lambda: all(position(windows[n]) != (0, 0) for n in windows), 10, "the arrangement")
        time.sleep(1.0)  # three messages 200 ms apart
        first = position(windows[1])
        offsets = [tuple(a - b for a, b in zip(position(windows[n]), first)) for n in (2, 3)]
        check(offsets == [(10, 25), (20, 50)], "offsets %r" % offsets)

        step("closing one folder window removes it from the list")
        xdo("windowactivate", "--sync", windows[2])
        xdo("key", "--clearmodifiers", "alt+F4")
        gh.wait_until(lambda: 2 not in folder_windows(pictures), 10, "window 2 to close")
        gh.click(gh.find("menu item", "Image Folder", root=main_window))
        arrange = gh.find("menu item", "Arrange/recover all External Windows")
        check("enabled" in gh.states(arrange), "arrange is disabled with two windows open")
        gh.key("Escape")

        step("closing the main window closes the others")
        gh.click(gh.find("menu item", "File", root=main_window))
        gh.click(gh.find("menu item", "Exit"))
        gh.wait_until(lambda: not folder_windows(pictures), 15, "every folder window to close")
        step(None)
        result["ok"] = True
        result["failed_step"] = None
    except Exception:
        result["error"] = traceback.format_exc()
    finally:
        for pid in started_pids:
            if pid.isdigit():
                try:
                    os.kill(int(pid), signal.SIGTERM)
                except ProcessLookupError:
                    pass
        gh.stop()
    print(json.dumps(result))
    return 0 if result["ok"] else 1


if __name__ == "__main__":
    sys.exit(main())
