#!/usr/bin/python3
"""Quillet's main window from its menus: a folder of photos in the grid and the explorer, the
switch to show mode (which asks for a new show and names it in the settings wizard), Save As,
the settings sheet, the show opened again, and the close with its question.

    quillet_e2e.py --quillet BIN/quillet --cli BIN/quillet-cli [--shots DIR]

Run under a virtual X server and a session bus (run_e2e.sh does that). Exits 0 on success,
77 when a tool is missing (the test is skipped), 1 on a failure.
"""
import argparse
import json
import re
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_driver as dd  # noqa: E402
from desktop_driver import answer_alert, choose_path, press  # noqa: E402

SKIP = 77


def menu_command(app, menu, item):
    """Opens a menu of the menu bar and chooses one of its items, as a user would."""
    bar = app.find("menu bar")
    dd.click(app.find(None, menu, root=bar))
    dd.click(app.find("menu item", item, timeout=10))


def save_as(app, name):
    """The "Save Picture Show" dialog: a name in the image folder, then Save."""
    dialog = app.find("dialog", "Save Picture Show", timeout=15)
    dd.type_text(app.find("text", re.compile(r"^File name"), root=dialog), name)
    press(app, "Save", root=dialog)
    app.wait_gone("dialog", "Save Picture Show")


def run_wizard(app, name):
    """The settings wizard after "Create Show": the presets, the show's name, Finish."""
    dd.click(app.find("push button", re.compile(r"^Next"), timeout=15))
    dd.type_text(app.find("text", "File Name", timeout=10), name)
    dd.click(app.find("push button", re.compile(r"^Next")))
    dd.click(app.find("push button", re.compile(r"^Finish"), timeout=10))
    app.wait_gone("push button", re.compile(r"^Finish"), timeout=15)


def grid_cells(app):
    """The names of the grid's cells, as a screen reader reads them."""
    grid = app.find("list", "Thumbnails", timeout=10)
    return [child.name for child in grid]


def show_listing(cli, path):
    result = subprocess.run([cli, "show", path], capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise dd.DriverError("quillet-cli show %s: %s%s" % (path, result.stdout, result.stderr))
    return json.loads(result.stdout)


def make_photos(folder):
    colours = ["#c04020", "#2080c0", "#40a040"]
    for i, colour in enumerate(colours):
        subprocess.run(["convert", "-size", "320x240", "gradient:%s-white" % colour,
                        os.path.join(folder, "photo%d.jpg" % (i + 1))], check=True, timeout=30)


def walk_grid_drags(app, args, env, pictures, show, work, shot):
    """Show mode with the mouse: the first cell dragged past the last (the insertion marker
    looked at on the way), a photo dropped in from another program (the drag source
    stands in for a file manager), Save Show; the saved show holds the new order and the
    dropped photo, copied into the show's folder. Then two cells dragged out into the folder
    window of a second editor, which copies their files."""
    def centre(acc):
        x, y, w, h = dd.extents(acc)
        return x + w // 2, y + h // 2

    before = grid_cells(app)
    cells = {c.name: c for c in app.find("list", "Thumbnails")}
    grid = app.find("list", "Thumbnails")
    # Right of the last cell, in its row: the item goes to the end. While the button is down the
    # insertion bar's red stem stands at the last cell's right edge.
    lx, ly, lw, lh = dd.extents(cells[before[-1]])
    during = os.path.join(work, "during-reorder.png")

    def look_at_marker():
        dd.screenshot(during)
        shot("reorder-marker.png", grid)

    dd.drag_along(dd.path_between(centre(cells[before[0]]), (lx + lw + lw // 2, ly + lh // 2)),
                  before_release=look_at_marker)
    stem = subprocess.run(["convert", during, "-crop", "1x1+%d+%d" % (lx + lw, ly + lh // 2), "txt:-"],
                          capture_output=True, text=True, timeout=30).stdout
    if "#FF0000" not in stem.upper():
        raise dd.DriverError("no red insertion bar at the last cell's edge during the drag: %r" % stem)
    reordered = before[1:] + [before[0]]
    dd.wait_until(lambda: grid_cells(app) == reordered, 10, "the cells in their new order")

    outside = os.path.join(work, "outside")
    os.makedirs(outside)
    photo = os.path.join(outside, "dropped.jpg")
    subprocess.run(["convert", "-size", "320x240", "gradient:#8040c0-white", photo], check=True,
                   timeout=30)
    log = os.path.join(work, "drag-source.log")
    # --stay: the drop's data is fetched from the source after the drop, so it must not end.
    # The walk's environment also sets the sanitizer's options: the test runner's stricter string
    # checks trip over the X keyboard library inside Qt at start.
    source = dd.App.start([args.drag_source, "--stay", photo], env=env, cwd=work, log_path=log)

    def source_said():
        with open(log, errors="replace") as f:
            return [w for w in f.read().split() if w in ("copy", "move", "ignore")]
    try:
        # No window manager places it: out of the way, below the grid's window.
        gx, gy, gw, gh = dd.extents(grid)
        dd.move_windows(source, gx + gw - 300, gy + gh + 40)
        frame = dd.wait_until(lambda: [c for c in source.accessible if dd.extents(c)[1] >= gy + gh], 10,
                              "the drag source in its place")[0]
        dd.drag_along(dd.path_between(centre(frame), (gx + gw - 80, gy + gh - 80), steps=12))
        accepted = dd.wait_until(source_said, 20, "the drag source to report the drop")
        if accepted != ["copy"]:
            raise dd.DriverError("the grid did not take the drop as a copy: %r" % accepted)
        dd.wait_until(lambda: grid_cells(app) == reordered + ["dropped.jpg"], 20,
                      "the dropped photo's cell")
    finally:
        source.stop()
    if not os.path.exists(photo):
        raise dd.DriverError("the drop deleted the other program's file")
    shot("after-drops.png", grid)

    menu_command(app, "File", "Save Show")
    expected = [os.path.join(pictures, name) for name in reordered + ["dropped.jpg"]]
    dd.wait_until(lambda: [os.path.join(pictures, e["image"]) for e in show_listing(args.cli, show)["entries"]]
                  == expected, 10, "the new order and the dropped photo in the saved show")
    if not os.path.isfile(os.path.join(pictures, "dropped.jpg")):
        raise dd.DriverError("the dropped photo was not copied into the show's folder")

    # Out of the grid: a click and a Ctrl+click select two cells, and a drag from one of them
    # carries both files into a folder window of a second editor process.
    export = os.path.join(work, "export")
    os.makedirs(export)
    other = dd.App.start([args.quillet, "-F", "[1]" + export], env=env, cwd=work,
                         log_path=os.path.join(work, "folder-window.log"))
    try:
        dd.move_windows(other, 0, gy + gh + 20)
        target = dd.wait_until(lambda: [g for g in other.find_all("list", "Thumbnails")
                                        if dd.extents(g)[1] >= gy + gh], 10, "the folder window in its place")[0]
        tx, ty, tw, th = dd.extents(target)
        cells = {c.name: c for c in app.find("list", "Thumbnails")}
        dd.click(cells[reordered[0]])
        dd.click_with("ctrl", cells["dropped.jpg"])
        time.sleep(1)  # a press on the same cell right after the click would be a double-click
        dd.drag_along(dd.path_between(centre(cells["dropped.jpg"]), (tx + 150, ty + min(th, 1000 - ty) // 2)),
                      before_release=lambda: shot("drag-out.png"))
        wanted = sorted([reordered[0], "dropped.jpg"])
        dd.wait_until(lambda: sorted(os.listdir(export)) == wanted, 20, "the dragged files in the other folder")
        dd.wait_until(lambda: sorted(c.name for c in other.find("list", "Thumbnails")) == wanted, 20,
                      "the other window's cells")
    finally:
        other.stop()
    if grid_cells(app) != reordered + ["dropped.jpg"] or not all(
            os.path.isfile(os.path.join(pictures, name)) for name in wanted):
        raise dd.DriverError("a copy out of the grid changed the show or its files")
def context_menu(open_menu, name="Thumbnail commands"):
    """The popup menu open_menu() opens. A popup menu is no child of the application in the
    accessibility tree: it is found through its first item, which takes the focus (and says so)
    when Down is pressed in the open menu."""
    from gi.repository import GLib
    atspi = dd._atspi()
    focused = []

    def on_focus(event):
        if event.detail1 == 1:
            focused.append(event.source)

    atspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    try:
        open_menu()
        dd.key("Down")

        def menu():
            context = GLib.MainContext.default()
            while context.pending():
                context.iteration(False)
            items = [acc for acc in focused if acc.getRoleName() == "menu item"]
            return items[-1].parent if items else None

        popup = dd.wait_until(menu, 10, "the context menu's first item to take the focus")
    finally:
        atspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    if name is not None and popup.name != name:
        raise dd.DriverError("the context menu is named %r" % popup.name)
    return popup


def menu_entry(popup, item):
    entries = [popup.getChildAtIndex(i) for i in range(popup.childCount)]
    entry = next((e for e in entries if e.name == item), None)
    if entry is None:
        raise dd.DriverError("the context menu has no %r; it has %r" % (item, [e.name for e in entries]))
    if not dd.enabled(entry):
        raise dd.DriverError("the context menu has %r disabled" % item)
    return entry


def grid_cell(app, name):
    return next(c for c in app.find("list", "Thumbnails") if c.name == name)


def right_click_menu(app, cell_name, item):
    """The right button on a grid cell, then an item of the context menu that opens."""
    x, y, w, h = dd.extents(grid_cell(app, cell_name))
    return menu_entry(context_menu(lambda: dd.click_at(x + w // 2, y + h // 2, button=3)), item)


def walk_grid_menus(app, args, show, work, shot):
    """The grid's context menu in show mode: a photo from another folder added through "Add
    image(s)..." and the real file dialog (copied into the show's folder after the question),
    then "Sort images..." by file name; the Menu key opens the menu at the selected cell; the
    saved show holds the new entry in name order."""
    incoming = os.path.join(work, "incoming")
    os.makedirs(incoming)
    photo = os.path.join(incoming, "aurora.jpg")
    subprocess.run(["convert", "-size", "320x240", "gradient:#8040c0-white", photo], check=True,
                   timeout=30)
    before = [os.path.basename(e["image"]) for e in show_listing(args.cli, show)["entries"]]
    item = right_click_menu(app, before[-1], "Add image(s)...")
    shot("grid-menu.png")
    dd.click(item)
    choose_path(app, "Add image(s)", photo)
    answer_alert(app, "is not in the project folder", "Yes")
    dd.wait_until(lambda: grid_cells(app)[-1:] == ["aurora.jpg"], 15, "the added photo in the grid")
    if not os.path.exists(os.path.join(os.path.dirname(show), "aurora.jpg")):
        raise dd.DriverError("the photo was not copied into the show's folder")

    dd.click(right_click_menu(app, "aurora.jpg", "Sort images..."))
    dialog = app.find("dialog", "Sort Image Files", timeout=15)
    shot("sort.png", dialog)
    dd.click(app.find("radio button", "by File Name", root=dialog))
    press(app, "OK", root=dialog)
    app.wait_gone("dialog", "Sort Image Files")
    expected = sorted(before + ["aurora.jpg"], key=str.lower)
    dd.wait_until(lambda: grid_cells(app) == expected, 15, "the sorted grid")

    # The Menu key opens the same menu at the selected cell.
    dd.click(grid_cell(app, "photo1.jpg"))
    popup = context_menu(lambda: dd.key("Menu"))
    menu_entry(popup, "Image properties...")
    dd.key("Escape")
    dd.wait_until(lambda: not dd._showing(popup), 10, "the context menu to close")
    menu_command(app, "File", "Save Show")
    dd.wait_until(lambda: [os.path.basename(e["image"]) for e in show_listing(args.cli, show)["entries"]]
                  == expected, 10, "the sorted show with the new photo in the saved file")


def run(args, work):
    home = os.path.join(work, "home")
    pictures = os.path.join(work, "pictures")
    config = os.path.join(work, "config")
    for folder in (home, pictures, os.path.join(config, "Maruvo"), os.path.join(work, "data")):
        os.makedirs(folder)
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    make_photos(pictures)
    # The image folder to start in; the assistant does not open by itself during the walk.
    with open(os.path.join(config, "Maruvo", "Quillet V3.ini"), "w") as f:
        # No tip of the day at start and no player started after the wizard: the walk stays here.
        f.write("[SETTINGS]\r\nIMAGEFOLDER=%s\r\nHelp-Assistant=0\r\nSaveAndPlay=0\r\n"
                "[Tip]\r\nStartUp=1\r\n" % pictures)
    env = {"HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": os.path.join(work, "data"),
           "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8", "ASAN_OPTIONS": "detect_leaks=1"}
    shot = (lambda name, acc=None: dd.screenshot(os.path.join(args.shots, name), acc)) if args.shots else (
        lambda name, acc=None: None)
    show = os.path.join(pictures, "holiday.ini")
    app = dd.App.start([args.quillet], env=env, cwd=work, log_path=os.path.join(work, "quillet.log"))
    try:
        main = app.find("frame", lambda name: name.startswith(pictures), timeout=20)
        shot("browser.png", main)

        # The grid shows the folder's photos as cells named by file, the explorer its folder.
        dd.wait_until(lambda: grid_cells(app) == ["photo1.jpg", "photo2.jpg", "photo3.jpg"], 20,
                      "the three photos in the grid")
        app.find("tree", timeout=10)  # the explorer's folder tree

        # An untitled show cannot be shown: the switch asks for a new show first, and the
        # settings wizard names and saves it.
        menu_command(app, "Slide Show", "Switch to Show Mode")
        create = app.find("dialog", "Create Show")
        radio = app.find("radio button", "Create new show in current folder", root=create)
        assert dd.checked(radio), "the current folder is not the default"
        press(app, "OK", root=create)
        app.wait_gone("dialog", "Create Show")
        run_wizard(app, "holiday")
        dd.wait_until(lambda: os.path.exists(show), 10, "the show file")
        listing = show_listing(args.cli, show)
        entries = [os.path.basename(e["image"]) for e in listing["entries"]]
        if entries != ["photo1.jpg", "photo2.jpg", "photo3.jpg"]:
            raise dd.DriverError("the saved show holds %r" % entries)
        dd.wait_until(lambda: app.find_all("frame", lambda name: name.startswith(show)), 10,
                      "the title to name the show")
        shot("show-mode.png", app.find("frame", lambda name: name.startswith(show)))

        # Save As under another name: the same entries in a second file.
        copy = os.path.join(pictures, "copy.ini")
        menu_command(app, "File", "Show Save As...")
        save_as(app, "copy")
        dd.wait_until(lambda: os.path.exists(copy), 10, "the copy")
        if len(show_listing(args.cli, copy)["entries"]) != 3:
            raise dd.DriverError("the copy does not hold the three photos")

        # The settings sheet on the show now bound to the copy: Cancel changes nothing; then one
        # value on each page, OK, Save, and every value reads back from the saved file.
        dd.wait_until(lambda: app.find_all("frame", lambda name: name.startswith(copy)), 10,
                      "the title to name the copy")
        before = show_listing(args.cli, copy)["settings"]
        menu_command(app, "Slide Show", "Slide Show Settings...")
        sheet = app.find("dialog", "Picture Show Settings", timeout=15)
        dd.click(app.find("radio button", "90% Full Screen", root=sheet))
        press(app, "Cancel", root=sheet)
        app.wait_gone("dialog", "Picture Show Settings")
        menu_command(app, "File", "Save Show")
        after = show_listing(args.cli, copy)["settings"]
        # OPT3 is written new with every save.
        changed = {k: (before.get(k), v) for k, v in after.items() if k != "OPT3" and before.get(k) != v}
        if changed:
            raise dd.DriverError("Cancel changed the show's settings: %r" % changed)

        menu_command(app, "Slide Show", "Slide Show Settings...")
        sheet = app.find("dialog", "Picture Show Settings", timeout=15)
        shot("settings.png", sheet)
        dd.click(app.find("radio button", "90% Full Screen", root=sheet))
        dd.click(app.find("page tab", "Show Control", root=sheet))
        dd.type_text(app.find("text", re.compile(r"^Title"), root=sheet), "Summer")
        dd.click(app.find("page tab", "Infotext Window", root=sheet))
        dd.type_text(app.find("text", re.compile(r"^Initial width"), root=sheet), "500")
        dd.click(app.find("page tab", "Background Sound", root=sheet))
        dd.click(app.find("check box", "Play background sound file in an endless loop", root=sheet))
        dd.click(app.find("page tab", "Fade-Over Effects", root=sheet))
        dd.click(app.find("radio button", "Use all fade-over effects in turn", root=sheet))
        shot("settings-changed.png", sheet)
        press(app, "OK", root=sheet)
        app.wait_gone("dialog", "Picture Show Settings")
        menu_command(app, "File", "Save Show")
        expected = {"SIZERATIO": 90, "TITLE": "Summer", "INFOWIDTH": 500, "BGS_REPEAT": 0}

        def saved_settings():
            settings = show_listing(args.cli, copy)["settings"]
            return all(settings.get(k) == v for k, v in expected.items()) and settings["FADEIN"] != 0

        dd.wait_until(saved_settings, 10, "the sheet's values in the saved show")

        # A double-click on a cell of the show opens its image properties; the info text is
        # saved with the show.
        photo2 = next(c for c in app.find("list", "Thumbnails") if c.name == "photo2.jpg")
        dd.double_click(photo2)
        props = app.find("dialog", "Edit Show - Image Properties", timeout=15)
        shot("image-properties.png", props)
        dd.type_text(app.find("text", "Image-Info-Text", root=props), "Beach at noon")
        press(app, "OK", root=props)
        app.wait_gone("dialog", "Edit Show - Image Properties")
        menu_command(app, "File", "Save Show")
        dd.wait_until(lambda: show_listing(args.cli, copy)["entries"][1].get("info") == "Beach at noon",
                      10, "the info text in the saved show")

        # A click and the Delete key take an entry out of the show; its file stays.
        photo3 = next(c for c in app.find("list", "Thumbnails") if c.name == "photo3.jpg")
        dd.click(photo3)
        dd.key("Delete")
        menu_command(app, "File", "Save Show")
        dd.wait_until(lambda: len(show_listing(args.cli, copy)["entries"]) == 2, 10,
                      "two entries in the saved show")
        if not os.path.exists(os.path.join(pictures, "photo3.jpg")):
            raise dd.DriverError("removing the entry deleted its file")

        walk_grid_drags(app, args, env, pictures, copy, work, shot)
        walk_grid_menus(app, args, copy, work, shot)

        # The small windows of the Help menu: About, and the tip of the day (or the message that
        # its tips file is missing).
        menu_command(app, "Help", "About Quillet...")
        about = app.find("dialog", "About Quillet", timeout=15)
        shot("about.png", about)
        press(app, "OK", root=about)
        app.wait_gone("dialog", "About Quillet")
        menu_command(app, "Help", "Tip of the Day...")
        tip = dd.wait_until(lambda: app.find_all("dialog", "Tip of the Day") or app.find_all("alert"),
                            15, "the tip of the day")[0]
        shot("tip.png", tip)
        press(app, re.compile(r"^(Close|OK)$"), root=tip)
        dd.wait_until(lambda: not app.find_all("dialog", "Tip of the Day") and not app.find_all("alert"),
                      10, "the tip of the day to close")

        # Opened again: no question (nothing changed), the same show in show mode.
        menu_command(app, "File", "Open Show...")
        choose_path(app, "Open Show...", show)
        main = app.find("frame", lambda name: name.startswith(show))

        # A new show changes the show (its wizard cancelled, it stays unnamed); closing asks
        # 245: Cancel stays, No ends the program.
        menu_command(app, "File", "New Show...")
        create = app.find("dialog", "Create Show")
        press(app, "OK", root=create)
        app.wait_gone("dialog", "Create Show")
        app.find("push button", re.compile(r"^Finish"), timeout=15)
        press(app, "Cancel")
        app.wait_gone("push button", re.compile(r"^Finish"), timeout=15)
        menu_command(app, "File", "Exit")
        answer_alert(app, "The show settings have been changed.", "Cancel")
        app.find("frame", lambda name: "Quillet" in name)
        menu_command(app, "File", "Exit")
        answer_alert(app, "The show settings have been changed.", "No")
        code = app.wait_for_exit(20)
        if code != 0:
            raise dd.DriverError("quillet ended with %s" % code)
        # The saved show is as it was written: the second show was never saved.
        if len(show_listing(args.cli, show)["entries"]) != 3:
            raise dd.DriverError("the show file changed after No")
        with open(os.path.join(config, "Maruvo", "Quillet V3.ini"), encoding="latin-1") as f:
            settings = f.read()
        if "Window Position" not in settings:
            raise dd.DriverError("the window placement was not saved")

        # Named by a file manager's "Open with": a photo opens its folder in browser mode with
        # the photo selected and the explorer shown, though the program was closed in show mode.
        app = dd.App.start([args.quillet, os.path.join(pictures, "photo2.jpg")], env=env, cwd=work,
                           log_path=os.path.join(work, "quillet-photo.log"))
        main = app.find("frame", lambda name: name.startswith(pictures), timeout=20)
        app.find("tree", timeout=10)

        def selected_cells():
            return [c.name for c in app.find("list", "Thumbnails", timeout=10) if dd.selected(c)]

        dd.wait_until(lambda: selected_cells() == ["photo2.jpg"], 20, "photo2.jpg selected")
        shot("started-on-photo.png", main)

        # The explorer's file list offers its folder as a presentation.
        x, y, w, h = dd.extents(app.find(None, "Files", timeout=10))
        popup = context_menu(lambda: dd.click_at(x + w // 2, y + h - 10, button=3), name=None)
        menu_entry(popup, "Start as presentation...")
        dd.key("Escape")
        dd.wait_until(lambda: not dd._showing(popup), 10, "the explorer's menu to close")
        menu_command(app, "File", "Exit")
        code = app.wait_for_exit(20)
        if code != 0:
            raise dd.DriverError("quillet on a photo ended with %s" % code)
    finally:
        app.stop()
    print("quillet end-to-end: passed")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quillet", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--drag-source", help="quillet_drag_source (default: next to quillet)")
    parser.add_argument("--shots")
    args = parser.parse_args()
    args.quillet = os.path.abspath(args.quillet)
    args.cli = os.path.abspath(args.cli)
    args.drag_source = os.path.abspath(
        args.drag_source or os.path.join(os.path.dirname(args.quillet), "quillet_drag_source"))
    missing = dd.missing_tools()
    if shutil.which("convert") is None:
        missing.append("convert (imagemagick)")
    if missing:
        print("SKIPPED: the end-to-end test needs: " + ", ".join(missing))
        return SKIP
    work = tempfile.mkdtemp(prefix="quillet-e2e-")
    try:
        run(args, work)
    except dd.DriverError as error:
        print("FAILED: %s" % error)
        log = os.path.join(work, "quillet.log")
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                print(f.read()[-4000:])
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
