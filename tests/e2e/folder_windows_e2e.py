#!/usr/bin/python3
"""Quillet's folder windows across processes, under openbox, as a user works with them:

- the main window on its image folder opens folder windows (each a process of its own,
  "quillet -F [N]FOLDER", titled "N: FOLDER - Quillet") from the explorer tree's menu and with F3
  and the folder chooser; opening a folder that has a window already starts no second process
  and brings that window to the front;
- "Arrange/recover all External Windows" places them in a cascade from (1, 1), 10 pixels right
  and 25 down from each other, over the instance bus;
- a photo dragged with Ctrl from a folder window into the main window's grid is moved: it is in
  the main window's folder on disk, and the folder window's grid no longer shows it;
- "Close all External Windows" ends their processes; closing the main window ends the one
  opened afterwards too.

    folder_windows_e2e.py --quillet BIN/quillet [--shots DIR]

Run under a virtual X server and a session bus (run_e2e.sh does that); it starts openbox
itself. Every process of the walk writes its sanitizer reports into the walk's log, which must
stay free of them. Exits 0 on success, 77 when a tool is missing (the test is skipped), 1 on a
failure.
"""
import os
import re
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_driver as dd  # noqa: E402
from quillet_e2e import context_menu, menu_command, menu_entry  # noqa: E402


# The main window's folder holds one photo and three sub folders, each shown in a folder window.
BEACH, CITY, DUNES = "beach", "city", "dunes"
PHOTOS = {"": ["home.jpg"], BEACH: ["shell.jpg", "wave.jpg"], CITY: ["tower.jpg"], DUNES: ["sand.jpg"]}
TREE_MENU_OPEN = "Open folder in external window"
ARRANGE = "Arrange/recover all External Windows"
CLOSE_ALL = "Close all External Windows"


def make_photos(pictures):
    colours = iter(["#c04020", "#2080c0", "#40a040", "#a08020", "#6040a0"])
    for folder, names in PHOTOS.items():
        os.makedirs(os.path.join(pictures, folder), exist_ok=True)
        for name in names:
            subprocess.run(["convert", "-size", "320x240", "gradient:%s-white" % next(colours),
                            os.path.join(pictures, folder, name)], check=True, timeout=30)


def xdotool(*args):
    return dd._xdotool(*args).strip()


# ------------------------------------------------------------------ the folder windows' processes
class Process:
    """A process the walk did not start itself (a folder window, started detached by the main
    window), with what App's searches ask of it."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        try:
            with open("/proc/%d/stat" % self.pid) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            state = "gone"
        if state in ("gone", "Z", "X"):
            self.returncode = 0
            return 0
        return None


class Walk:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.pictures = os.path.join(work, "pictures")
        self.runtime = os.path.join(work, "runtime")
        self.log = os.path.join(work, "quillet.log")
        self.seen_pids = set()
        self.main_window = None
        self.shot = (lambda name, acc=None: dd.screenshot(os.path.join(args.shots, name), acc)) if args.shots \
            else (lambda name, acc=None: None)

    def folder_processes(self):
        """{pid: folder} of the running folder windows of this walk: "quillet -F" processes with
        the walk's runtime folder. They are started detached (not our children), so /proc is
        asked."""
        marker = ("XDG_RUNTIME_DIR=" + self.runtime).encode()
        found = {}
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            pid = int(entry)
            try:
                with open("/proc/%d/cmdline" % pid, "rb") as f:
                    argv = f.read().split(b"\0")
                if b"-F" not in argv or os.path.basename(argv[0]) != b"quillet":
                    continue
                with open("/proc/%d/environ" % pid, "rb") as f:
                    if marker not in f.read().split(b"\0"):
                        continue
            except OSError:
                continue
            if Process(pid).poll() is not None:
                continue
            found[pid] = os.fsdecode(argv[argv.index(b"-F") + 1])
        self.seen_pids.update(found)
        return found

    def window_of(self, number, folder, timeout=30):
        """The visible X window titled "N: FOLDER - Quillet", and the App of its process."""
        title = "%d: %s - Quillet" % (number, folder)

        def visible():
            for pid, argument in self.folder_processes().items():
                if argument != "[%d]%s" % (number, folder):
                    continue
                for window in xdotool_search("--onlyvisible", "--pid", pid):
                    if window_name(window) == title:
                        return window, pid
            return None
        window, pid = dd.wait_until(visible, timeout, "the folder window %r" % title, 0.2)
        desktop = dd._atspi().Registry.getDesktop(0)

        def accessible():
            for i in range(desktop.childCount):
                acc = desktop.getChildAtIndex(i)
                if acc is not None and acc.get_process_id() == pid and any(
                        dd._showing(acc.getChildAtIndex(j)) for j in range(acc.childCount)):
                    return acc
            return None
        acc = dd.wait_until(accessible, timeout, "folder window %d on the accessibility bus" % number, 0.1)
        return window, dd.App(Process(pid), acc, self.log)

    def stop_leftovers(self):
        for pid in self.seen_pids:
            if Process(pid).poll() is None:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass


def xdotool_search(*args):
    result = subprocess.run(["xdotool", "search", *map(str, args)], capture_output=True, text=True, timeout=30)
    return result.stdout.split()  # no match: exit code 1 and nothing printed


def window_name(window):
    result = subprocess.run(["xdotool", "getwindowname", str(window)], capture_output=True, text=True,
                            timeout=30)
    return result.stdout.rstrip("\n") if result.returncode == 0 else None


def stacking():
    """The managed windows from the bottom to the top, as the window manager stacks them."""
    out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True, text=True,
                         timeout=30).stdout
    return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", out)]


def placement(window):
    """Where the window is: its client area's top left corner on the screen, and the frame the
    window manager drew around it (left, right, top, bottom)."""
    info = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True, timeout=30).stdout
    x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
    y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
    width = int(re.search(r"Width:\s+(\d+)", info).group(1))
    height = int(re.search(r"Height:\s+(\d+)", info).group(1))
    extents = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], capture_output=True,
                             text=True, timeout=30).stdout
    frame = tuple(int(v) for v in re.findall(r"-?\d+", extents.split("=", 1)[1])) if "=" in extents else (0, 0, 0, 0)
    return {"client": (x, y), "size": (width, height), "frame": frame,
            "outer": (x - frame[0], y - frame[2])}


def grid_cells(app):
    return sorted(c.name for c in app.find("list", "Thumbnails", timeout=20))


def tree_cell(tree, name, showing=True):
    """The explorer tree's cell of a folder (the driver does not enter item views)."""
    queue = [tree]
    while queue:
        acc = queue.pop(0)
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            if child.name == name and (dd._showing(child) or not showing):
                return child
            if child.getRoleName() not in ("header", "column header", "scroll bar"):
                queue.append(child)
    return None


def centre(acc):
    x, y, w, h = dd.extents(acc)
    return x + w // 2, y + h // 2


# ----------------------------------------------------------------------------------- the steps
def to_front(window):
    """Activates a window through the window manager, which raises it above the others."""
    xdotool("windowactivate", window)
    dd.wait_until(lambda: stacking()[-1] == int(window), 10, "window %s in front" % window, 0.1)


def expand(tree, folder):
    """Shows the sub folders of the folder selected in a folder tree (the tree selects its
    folder without opening it): a click on it and the right arrow."""
    def selected_cell():
        cell = tree_cell(tree, os.path.basename(folder))
        return cell if cell is not None and dd.selected(cell) else None
    cell = dd.wait_until(selected_cell, 20, "the folder %s selected in the tree" % folder)
    if cell.getState().contains(dd._atspi().STATE_EXPANDED):
        return
    dd.click(cell)
    dd.key("Right")
    dd.wait_until(lambda: cell.getState().contains(dd._atspi().STATE_EXPANDED), 10,
                  "the folder %s open in the tree" % folder)


def open_from_tree(walk, app, folder):
    """The explorer tree's right button on a sub folder, then "Open folder in external window"."""
    to_front(walk.main_window)
    # The explorer's folder tree; its file list is a tree view too, with the folders in it and a
    # menu of its own.
    tree = app.find("tree", "Folders", timeout=10)
    expand(tree, walk.pictures)
    cell = dd.wait_until(lambda: tree_cell(tree, os.path.basename(folder)), 20,
                         "the folder %s in the explorer tree" % os.path.basename(folder))
    x, y = centre(cell)
    popup = context_menu(lambda: dd.click_at(x, y, button=3), name=None)
    dd.click(menu_entry(popup, TREE_MENU_OPEN))
    dd.wait_until(lambda: not dd._showing(popup), 10, "the tree's menu to close")
    # The right button opened the menu only: the main window stays on its folder.
    stays_on_folder(walk, app)


def stays_on_folder(walk, app):
    titles = [f.name for f in app.find_all("frame") if f.name.endswith(" - Quillet")]
    if titles != [walk.pictures + " - Quillet"]:
        raise dd.DriverError("the main window left its folder %s: its title is %r" % (walk.pictures, titles))


def open_with_chooser(walk, app, folder):
    """F3 in the main window, then the folder chooser: the sub folder picked in its tree, OK."""
    to_front(walk.main_window)
    dd.key("F3")
    dialog = app.find("dialog", "Browse Folder", timeout=15)
    tree = app.find("tree", "Folders", root=dialog)
    # It opens on the image folder, though out of sight (the rows above it arrive later); the
    # tree has the keyboard: the right arrow opens the folder, the down arrow goes to its first
    # sub folder and brings it into sight.
    atspi = dd._atspi()
    dd.wait_until(lambda: dialog.getState().contains(atspi.STATE_ACTIVE)
                  and tree.getState().contains(atspi.STATE_FOCUSED), 10, "the chooser's tree to have the keyboard")
    dd.key("Right")
    dd.wait_until(lambda: tree_cell(tree, os.path.basename(walk.pictures), showing=False).getState().contains(
        atspi.STATE_EXPANDED) and tree_cell(tree, BEACH, showing=False), 10, "the image folder open in the chooser")
    # Down the sub folders (in name order) to the one wanted: the row arrives in sight only a
    # moment later, while the folders above it are still read, so the keys choose it.
    for _ in PHOTOS:
        dd.key("Down")
        if dd.wait_until(lambda: [c for c in [tree_cell(tree, n, showing=False) for n in (BEACH, CITY, DUNES)]
                                  if c is not None and dd.selected(c)], 10, "a sub folder chosen")[0].name \
                == os.path.basename(folder):
            break
    else:
        raise dd.DriverError("the chooser never came to %s" % folder)
    dd.press(app, "OK", root=dialog)
    app.wait_gone("dialog", "Browse Folder")


def check_window_count(walk, expected):
    running = sorted(walk.folder_processes().values())
    if running != sorted(expected):
        raise dd.DriverError("the folder windows' processes are %r, expected %r" % (running, sorted(expected)))


def run(args, work):
    walk = Walk(args, work)
    pictures = walk.pictures
    home, config = os.path.join(work, "home"), os.path.join(work, "config")
    for folder in (home, os.path.join(config, "Maruvo"), os.path.join(work, "data"), os.path.join(work, "cache")):
        os.makedirs(folder)
    os.makedirs(walk.runtime, mode=0o700)
    make_photos(pictures)
    with open(os.path.join(config, "Maruvo", "Quillet V3.ini"), "w") as f:
        f.write("[SETTINGS]\r\nIMAGEFOLDER=%s\r\nHelp-Assistant=0\r\nSaveAndPlay=0\r\n"
                "[Tip]\r\nStartUp=1\r\n" % pictures)
    env = {"HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": os.path.join(work, "data"),
           "XDG_CACHE_HOME": os.path.join(work, "cache"), "XDG_RUNTIME_DIR": walk.runtime,
           "LANG": "C.UTF-8", "ASAN_OPTIONS": "detect_leaks=1"}
    beach, city, dunes = (os.path.join(pictures, name) for name in (BEACH, CITY, DUNES))

    app = dd.App.start([args.quillet], env=env, cwd=work, log_path=walk.log)
    try:
        main = app.find("frame", pictures + " - Quillet", timeout=30)
        dd.wait_until(lambda: grid_cells(app) == PHOTOS[""], 30, "the main window's photo")
        main_window = dd.wait_until(lambda: xdotool_search("--onlyvisible", "--pid", app.process.pid), 10,
                                    "the main window on the screen")[0]
        main_window = walk.main_window = int(main_window)

        # 1. Three folder windows: two from the explorer tree's menu, one with F3 and the chooser.
        open_from_tree(walk, app, beach)
        beach_window, beach_app = walk.window_of(1, beach)
        check_window_count(walk, ["[1]" + beach])
        open_with_chooser(walk, app, city)
        city_window, _ = walk.window_of(2, city)
        open_from_tree(walk, app, dunes)
        dunes_window, _ = walk.window_of(3, dunes)
        windows = [int(beach_window), int(city_window), int(dunes_window)]
        check_window_count(walk, ["[1]" + beach, "[2]" + city, "[3]" + dunes])
        if grid_cells(beach_app) != sorted(PHOTOS[BEACH]):
            raise dd.DriverError("the beach window shows %r" % grid_cells(beach_app))

        # The beach folder again: its window comes to the front, no process starts.
        dd.wait_until(lambda: stacking()[-1] != windows[0], 10, "another window above the beach window")
        open_from_tree(walk, app, beach)
        dd.wait_until(lambda: stacking()[-1] == windows[0], 20, "the beach window in front")
        check_window_count(walk, ["[1]" + beach, "[2]" + city, "[3]" + dunes])
        if xdotool_search("--name", "^4: "):
            raise dd.DriverError("a fourth folder window appeared")

        # 2. Arrange: a cascade from (1, 1), each window 10 pixels right of and 25 below the one
        # before, the last one on top. Under openbox a window's frame ends where the program asked
        # for its client area (the frame's left and top edge further), so the steps between the
        # windows are compared (under openbox the frames end one frame's edge right of and below
        # the place asked for), the first one as well: a window shown again is fitted into the
        # screen with its real decoration, so the corner window stays where it was put.
        before = [placement(w) for w in windows]
        to_front(main_window)
        menu_command(app, "Image Folder", ARRANGE)

        def arranged():
            places = [placement(w) for w in windows]
            if any(p["client"] == b["client"] for p, b in zip(places[1:], before[1:])):
                return None
            (x1, y1), (x2, y2), (x3, y3) = (p["outer"] for p in places)
            if (x2 - x1, y2 - y1) != (10, 25) or (x3 - x2, y3 - y2) != (10, 25):
                return None
            if stacking()[-1] != windows[-1]:
                return None
            return places
        try:
            places = dd.wait_until(arranged, 20, "the cascade", 0.2)
        except dd.DriverError:
            raise dd.DriverError("the folder windows are not in a cascade: %r" % [placement(w) for w in windows])
        print("arranged: " + "; ".join("window %d client at %r, frame extents (l, r, t, b) %r, frame at %r"
                                       % (n + 1, p["client"], p["frame"], p["outer"]) for n, p in enumerate(places)))
        walk.shot("arranged.png")

        # 3. A photo moved with Ctrl+drag from the beach window into the main window's grid.
        # The main window to the right, the beach window bottom left, clear of each other.
        xdotool("windowsize", main_window, 640, 560)
        xdotool("windowmove", main_window, 630, 30)
        xdotool("windowsize", windows[0], 560, 400)
        xdotool("windowmove", windows[0], 20, 600)
        to_front(main_window)
        to_front(windows[0])
        grid = app.find("list", "Thumbnails", root=main)
        target = beach_app.find("list", "Thumbnails")

        def apart():
            gx, gy, gw, gh = dd.extents(grid)
            tx, ty, tw, th = dd.extents(target)
            return gx >= 630 and ty >= 600 and stacking()[-1] == windows[0] and (gx, gy, gw, gh)
        gx, gy, gw, gh = dd.wait_until(apart, 20, "the windows in their places for the drag", 0.2)
        def shell_cell():
            return next(c for c in beach_app.find("list", "Thumbnails") if c.name == "shell.jpg")
        dd.click(shell_cell())
        time.sleep(1)  # a press on the same cell right after the click would be a double-click
        shell = dd.wait_until(lambda: dd.selected(shell_cell()) and shell_cell(), 10, "shell.jpg selected")
        points = dd.path_between(centre(shell), (gx + gw // 2, gy + gh - 60), steps=12)
        xdotool("mousemove", *map(int, points[0]))
        xdotool("mousedown", 1)
        try:
            # The drag starts without Ctrl (a Ctrl+press would change the selection); Ctrl is held
            # from the second move to the drop.
            xdotool("mousemove", *map(int, points[1]))
            time.sleep(0.1)
            xdotool("keydown", "ctrl")
            try:
                for x, y in points[2:]:
                    time.sleep(0.06)
                    xdotool("mousemove", int(x), int(y))
                time.sleep(0.3)
                walk.shot("ctrl-drag.png")
            finally:
                xdotool("mouseup", 1)
                time.sleep(0.1)
        finally:
            xdotool("keyup", "ctrl")
        moved = os.path.join(pictures, "shell.jpg")
        dd.wait_until(lambda: os.path.isfile(moved), 20, "shell.jpg in the main window's folder")
        if os.path.exists(os.path.join(beach, "shell.jpg")):
            raise dd.DriverError("Ctrl+drag copied the photo instead of moving it")
        dd.wait_until(lambda: grid_cells(beach_app) == ["wave.jpg"], 20, "the beach window without shell.jpg")
        dd.wait_until(lambda: grid_cells(app) == ["home.jpg", "shell.jpg"], 20, "shell.jpg in the main grid")
        walk.shot("after-drag.png")

        # 4. Close all: every folder window's process ends.
        to_front(main_window)
        menu_command(app, "Image Folder", CLOSE_ALL)
        dd.wait_until(lambda: not walk.folder_processes(), 30, "every folder window to end")
        if xdotool_search("--onlyvisible", "--name", "^[0-9]+: "):
            raise dd.DriverError("a folder window is still on the screen")
        # One more, then the main window closes and takes it along.
        open_from_tree(walk, app, city)
        walk.window_of(4, city)
        check_window_count(walk, ["[4]" + city])
        menu_command(app, "File", "Exit")
        code = app.wait_for_exit(30)
        if code != 0:
            raise dd.DriverError("quillet ended with %s" % code)
        dd.wait_until(lambda: not walk.folder_processes(), 30, "the last folder window to end with the main window")
    except dd.DriverError:
        walk.shot("failure.png")
        raise
    finally:
        app.stop()
        walk.stop_leftovers()
    # The folder windows write into the main window's log: no process of the walk reported a fault.
    with open(walk.log, errors="replace") as f:
        log = f.read()
    for sign in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                 "folder windows of other running copies will not hear this one"):
        if sign in log:
            raise dd.DriverError("the log reports %r:\n%s" % (sign, log[-4000:]))
    print("folder windows end-to-end: passed")


def main():
    tools = [("convert", "imagemagick"), ("openbox", "openbox"), ("xprop", "x11-utils"),
             ("xwininfo", "x11-utils")]
    return dd.walk_main(run, "folders-e2e-", tools=tools, cli=False)


if __name__ == "__main__":
    sys.exit(main())
