#!/usr/bin/python3
"""The browser's image file commands from the Image menu, as a user does them, in a fresh home,
on a folder of five photos (every step checked on disk):

- Rename: the dialog offers the bare name, the file takes the new one and so does its cell; a
  rename onto a name that exists leaves both files as they were and says why;
- Copy: two photos into a second folder through the folder chooser, byte for byte; one copied
  again over a copy that was changed meanwhile: the replace question (Yes, Yes to all, No,
  Cancel), No, and the changed copy stays;
- Move: the photo leaves the folder and its cell, and is in the second folder;
- Delete: the question names the file, Yes puts it into the desktop's trash with its
  .trashinfo (Path, DeletionDate);
- Prefix: two photos take the prefix;
- Compare: two selected photos in the compare window, closed with Esc;
- the viewer from a double click on a cell, Right shows the next cell's photo (the window's
  title names it), Esc closes it; the program ends with 0.

    files_e2e.py --quillet BIN/quillet --cli BIN/quillet-cli [--shots DIR] [--language E|G]

The texts the walk looks for come from the program's string table in the build's language.
Run under a virtual X server and a session bus (run_e2e.sh does that); a window manager
(openbox) is started when it is installed. Exits 0 on success, 77 when a tool is missing (the
test is skipped), 1 on a failure.
"""
import filecmp
import os
import re
import subprocess
import sys
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import desktop_driver as dd  # noqa: E402
from desktop_driver import press  # noqa: E402

STRING_TABLE = os.path.join(os.path.dirname(os.path.dirname(HERE)), "editor", "res", "StringTable.inc")

# The folder's photos: name, size, colour. "canyon" stands upright.
PHOTOS = [
    ("alpine.jpg", "640x480", "#c04020"),
    ("beach.jpg", "800x600", "#2080c0"),
    ("canyon.jpg", "480x640", "#40a040"),
    ("delta.jpg", "640x400", "#a08020"),
    ("estuary.jpg", "600x450", "#6040a0"),
]
PREFIX = "trip"

# Qt's own buttons of a message box, in both languages (the German build loads Qt's German
# texts when they are installed).
QT_BUTTONS = {
    "Yes": re.compile(r"^(Yes|Ja)$"),
    "Yes to All": re.compile(r"^(Yes to All|Ja, alle|Ja, alle ausw.hlen)$"),
    "No": re.compile(r"^(No|Nein)$"),
    "Cancel": re.compile(r"^(Cancel|Abbrechen)$"),
    "OK": re.compile(r"^OK$"),
}


# ----------------------------------------------------------------------------- the texts
def _literals(source):
    """The concatenated C string literals of a piece of the table, unescaped."""
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    return "".join(re.sub(r"\\(.)", lambda m: escapes.get(m.group(1), m.group(1)), part)
                   for part in re.findall(r'"((?:[^"\\]|\\.)*)"', source))


def load_texts(language):
    """{name: text} of the string table in the build's language (E or G)."""
    with open(STRING_TABLE, encoding="utf-8") as f:
        source = f.read()
    literal = r'(?:\s*"(?:[^"\\]|\\.)*")+'
    texts = {}
    for m in re.finditer(r"QUILLET_TEXT\(\s*(\w+)\s*,\s*\d+\s*,(%s)\s*,(%s)\s*\)" % (literal, literal), source):
        texts[m.group(1)] = _literals(m.group(2) if language == "E" else m.group(3))
    for m in re.finditer(r"QUILLET_SAME_TEXT\(\s*(\w+)\s*,\s*\d+\s*,(%s)\s*\)" % literal, source):
        texts[m.group(1)] = _literals(m.group(2))
    return texts


class Texts:
    def __init__(self, language):
        self.table = load_texts(language)

    def __call__(self, name, *values):
        """The row's text with its %s/%d placeholders filled in order."""
        result = self.table[name]
        for value in values:
            result = re.sub(r"%[sd]", lambda _: str(value).replace("\\", "\\\\"), result, count=1)
        return result

    def menu(self, name):
        """A menu text as the accessibility tree reads it (without its & marks)."""
        return self.table[name].replace("&&", "\0").replace("&", "").replace("\0", "&")


def same_words(a, b):
    return " ".join(a.split()) == " ".join(b.split())


# --------------------------------------------------------------------------- the walk
class Walk:
    def __init__(self, app, t, photos, second, data, shot):
        self.app = app
        self.t = t
        self.photos = photos
        self.second = second
        self.data = data
        self.shot = shot

    # The grid ----------------------------------------------------------------------------
    def grid(self):
        return self.app.find("list", "Thumbnails", timeout=10)

    def cells(self):
        return [c.name for c in self.grid()]

    def cell(self, name):
        return next(c for c in self.grid() if c.name == name)

    def selected_cells(self):
        return sorted(c.name for c in self.grid() if dd.selected(c))

    def on_disk(self, folder=None):
        return sorted(n for n in os.listdir(folder or self.photos) if n.lower().endswith(".jpg"))

    def settled(self):
        """Until the grid shows the folder's photos, the same for a second. (A thumbnail run
        that still goes on is stopped through its question when a command needs the files:
        the progress pane's count is not readable through the accessibility tree.)"""
        same = []

        def steady():
            cells = sorted(self.cells())
            same.append(cells == self.on_disk())
            if not same[-1]:
                same.clear()
            return len(same) >= 10
        dd.wait_until(steady, 60, "the grid to show %r" % self.on_disk(), interval=0.1)

    def select(self, *names):
        """A click on the first cell and Ctrl+clicks on the others."""
        self.settled()
        dd.click(self.cell(names[0]))
        for name in names[1:]:
            dd.click_with("ctrl", self.cell(name))
        dd.wait_until(lambda: self.selected_cells() == sorted(names), 10, "%r selected" % (names,))
        time.sleep(0.5)  # the next press on a cell must not count as a double click

    # Menus and windows -------------------------------------------------------------------
    def menu_command(self, menu, item):
        bar = self.app.find("menu bar")
        dd.click(self.app.find(None, self.t.menu(menu), root=bar))
        entry = self.app.find("menu item", self.t.menu(item), timeout=10)
        if not dd.enabled(entry):
            raise dd.DriverError("%r is disabled" % self.t.menu(item))
        dd.click(entry)

    def stop_thumbnail_run(self):
        """Answers Yes when the program asks whether the thumbnail run is to be stopped (a
        command that needs the files came while a run went on); True when it asked."""
        for box in self.app.find_all("alert"):
            if same_words(dd.alert_text(box), self.t("kAbortThumbnailsQuestion")):
                press(self.app, QT_BUTTONS["Yes"], root=box)
                dd.wait_until(lambda: not dd._showing(box), 10, "the question to close")
                return True
        return False

    def window(self, role, name, timeout=30):
        """The window that opens (a question to stop the thumbnail run answered on the way)."""
        def opened():
            if self.stop_thumbnail_run():
                return None
            hits = self.app.find_all(role, name)
            return hits[0] if hits else None
        return dd.wait_until(opened, timeout, "%s %r" % (role, name))

    def answer_alert(self, expected, button, timeout=30):
        """The message box that opens: its text must be the expected one (or hold it, when
        expected is a list of parts); the button answers it. Returns the box's buttons."""
        def other_box():
            if self.stop_thumbnail_run():
                return None
            boxes = self.app.find_all("alert")
            return boxes[0] if boxes else None
        box = dd.wait_until(other_box, timeout, "a message box")
        message = dd.wait_until(lambda: dd.alert_text(box), 5, "the message text")
        parts = expected if isinstance(expected, list) else None
        if parts is not None:
            if not all(" ".join(p.split()) in " ".join(message.split()) for p in parts):
                raise dd.DriverError("expected %r in the message, it says %r" % (parts, message))
        elif not same_words(message, expected):
            raise dd.DriverError("expected the message %r, it says %r" % (expected, message))
        buttons = sorted(b.name for b in self.app.find_all("push button", root=box))
        press(self.app, QT_BUTTONS[button], root=box)
        dd.wait_until(lambda: not dd._showing(box), 10, "the message box to close")
        return buttons

    def choose_folder(self, folder):
        """The folder chooser opens on the photos' folder; typing the second folder's name
        in its tree selects that sibling (the tree loads its rows in the background: typed
        again until it is there)."""
        dialog = self.window("dialog", self.t("kBrowseFolderCaption"))
        tree = self.app.find(None, self.t("kFolderTreeName"), root=dialog)

        def chosen():
            """The names in the selected row (its folder's name first; the hidden columns'
            cells follow)."""
            cells = (tree.getChildAtIndex(i) for i in range(tree.childCount))
            return [c.name for c in cells if c is not None and c.getRoleName() == "table cell" and dd.selected(c)]
        dd.wait_until(lambda: os.path.basename(self.photos) in chosen(), 15, "the chooser on the photos' folder")
        for _ in range(20):
            dd._xdotool("type", "--delay", 20, os.path.basename(folder))
            try:
                dd.wait_until(lambda: os.path.basename(folder) in chosen(), 2, "the second folder chosen")
                break
            except dd.DriverError:
                time.sleep(0.5)  # the tree's type-ahead starts anew
        if os.path.basename(folder) not in chosen():
            raise dd.DriverError("the folder chooser has %r chosen, not %r" % (chosen(), folder))
        self.shot("folder-chooser.png", dialog)
        press(self.app, QT_BUTTONS["OK"], root=dialog)
        dd.wait_until(lambda: not dd._showing(dialog), 10, "the folder chooser to close")

    def wait_for_work(self, timeout=60):
        """Until no dialog of the program is open any more (progress, questions)."""
        dd.wait_until(lambda: not self.app.find_all("dialog") and not self.app.find_all("alert"),
                      timeout, "the program's dialogs to close")

    # The steps ---------------------------------------------------------------------------
    def rename(self):
        t = self.t
        self.select("alpine.jpg")
        self.menu_command("kMenuImage", "kMenuRenameImage")
        dialog = self.window("dialog", t("kRenameCaption"))
        field = self.app.find("text", t("kRenameFileName").rstrip(":"), root=dialog)
        if dd.text(field) != "alpine":
            raise dd.DriverError("the rename dialog offers %r, not the bare name" % dd.text(field))
        self.shot("rename.png", dialog)
        dd.type_text(field, "alps")
        press(self.app, t("kButtonOk"), root=dialog)
        dd.wait_until(lambda: not dd._showing(dialog), 10, "the rename dialog to close")
        dd.wait_until(lambda: self.on_disk() == ["alps.jpg", "beach.jpg", "canyon.jpg", "delta.jpg", "estuary.jpg"],
                      10, "alps.jpg on disk")
        dd.wait_until(lambda: "alps.jpg" in self.cells() and "alpine.jpg" not in self.cells(), 10,
                      "the renamed cell")

        # Onto a name that exists: both files stay as they were, and the message says why.
        canyon = self.read("canyon.jpg")
        beach = self.read("beach.jpg")
        self.select("beach.jpg")
        self.menu_command("kMenuImage", "kMenuRenameImage")
        dialog = self.window("dialog", t("kRenameCaption"))
        field = self.app.find("text", t("kRenameFileName").rstrip(":"), root=dialog)
        dd.type_text(field, "canyon")
        press(self.app, t("kButtonOk"), root=dialog)
        self.answer_alert(t("kRenameTargetExists", os.path.join(self.photos, "canyon.jpg")), "OK")
        if self.read("canyon.jpg") != canyon or self.read("beach.jpg") != beach:
            raise dd.DriverError("a rename onto an existing name changed the files")
        if "beach.jpg" not in self.cells():
            raise dd.DriverError("the refused rename changed the cell")

    def read(self, name, folder=None):
        with open(os.path.join(folder or self.photos, name), "rb") as f:
            return f.read()

    def copy(self):
        t = self.t
        self.select("beach.jpg", "canyon.jpg")
        self.menu_command("kMenuImage", "kMenuCopyImage")
        self.choose_folder(self.second)
        dd.wait_until(lambda: self.on_disk(self.second) == ["beach.jpg", "canyon.jpg"], 30, "the two copies")
        self.wait_for_work()
        for name in ("beach.jpg", "canyon.jpg"):
            if not filecmp.cmp(os.path.join(self.photos, name), os.path.join(self.second, name), shallow=False):
                raise dd.DriverError("the copy of %s has other bytes" % name)
        if self.on_disk() != ["alps.jpg", "beach.jpg", "canyon.jpg", "delta.jpg", "estuary.jpg"]:
            raise dd.DriverError("the copy changed the photos' folder: %r" % self.on_disk())

        # The copy in the second folder is changed; copying again asks, and No keeps it.
        changed = os.path.join(self.second, "canyon.jpg")
        subprocess.run(["convert", "-size", "200x100", "xc:#ff00ff", "jpg:" + changed], check=True, timeout=30)
        kept = self.read("canyon.jpg", self.second)
        self.select("canyon.jpg")
        self.menu_command("kMenuImage", "kMenuCopyImage")
        self.choose_folder(self.second)
        buttons = self.answer_alert(t("kFileExistsOverwriteQuestion", changed), "No")
        wanted = ("Yes", "Yes to All", "No", "Cancel")
        if len(buttons) != 4 or not all(any(QT_BUTTONS[w].match(b) for b in buttons) for w in wanted):
            raise dd.DriverError("the replace question offers %r" % buttons)
        self.wait_for_work()
        if self.read("canyon.jpg", self.second) != kept:
            raise dd.DriverError("No replaced the copy")
        if self.on_disk(self.second) != ["beach.jpg", "canyon.jpg"]:
            raise dd.DriverError("the second folder holds %r" % self.on_disk(self.second))
        return kept

    def move(self):
        data = self.read("delta.jpg")
        self.select("delta.jpg")
        self.menu_command("kMenuImage", "kMenuMoveImage")
        self.choose_folder(self.second)
        dd.wait_until(lambda: "delta.jpg" not in self.on_disk(), 30, "delta.jpg to leave the folder")
        self.wait_for_work()
        if self.read("delta.jpg", self.second) != data:
            raise dd.DriverError("the moved photo is not in the second folder as it was")
        dd.wait_until(lambda: "delta.jpg" not in self.cells(), 15, "the moved photo's cell to go")
        self.settled()

    def delete(self):
        path = os.path.join(self.photos, "estuary.jpg")
        data = self.read("estuary.jpg")
        self.select("estuary.jpg")
        self.menu_command("kMenuImage", "kMenuDeleteImage")
        self.answer_alert([self.t("kDeleteFilesQuestionStart"), path, self.t("kDeleteFilesQuestionEnd")], "Yes")
        dd.wait_until(lambda: not os.path.exists(path), 30, "estuary.jpg to leave the folder")
        self.wait_for_work()
        trash = os.path.join(self.data, "Trash")
        trashed = os.path.join(trash, "files", "estuary.jpg")
        if not os.path.isfile(trashed):
            raise dd.DriverError("the trash holds %r" % sorted(os.listdir(os.path.join(trash, "files"))))
        with open(trashed, "rb") as f:
            if f.read() != data:
                raise dd.DriverError("the trashed photo has other bytes")
        with open(os.path.join(trash, "info", "estuary.jpg.trashinfo"), encoding="utf-8") as f:
            info = f.read().splitlines()
        values = dict(line.split("=", 1) for line in info[1:] if "=" in line)
        if info[:1] != ["[Trash Info]"] or urllib.parse.unquote(values.get("Path", "")) != path:
            raise dd.DriverError("the .trashinfo says %r" % info)
        if not re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d", values.get("DeletionDate", "")):
            raise dd.DriverError("the .trashinfo's deletion date is %r" % values.get("DeletionDate"))
        dd.wait_until(lambda: "estuary.jpg" not in self.cells(), 15, "the deleted photo's cell to go")
        self.settled()

    def prefix(self):
        t = self.t
        self.select("alps.jpg", "beach.jpg")
        self.menu_command("kMenuImage", "kMenuPrefixImages")
        dialog = self.window("dialog", t("kPrefixCaption"))
        dd.type_text(self.app.find("text", t("kPrefixNew").rstrip(":"), root=dialog), PREFIX)
        self.shot("prefix.png", dialog)
        press(self.app, t("kButtonOk"), root=dialog)
        dd.wait_until(lambda: not dd._showing(dialog), 10, "the prefix dialog to close")
        renamed = ["canyon.jpg", PREFIX + "_alps.jpg", PREFIX + "_beach.jpg"]
        dd.wait_until(lambda: self.on_disk() == renamed, 10, "the prefixed names on disk")
        dd.wait_until(lambda: sorted(self.cells()) == renamed, 15, "the prefixed names in the grid")

    def compare(self):
        t = self.t
        pair = (PREFIX + "_alps.jpg", PREFIX + "_beach.jpg")
        self.select(*pair)
        self.menu_command("kMenuImage", "kMenuCompareImages")
        window = self.window("dialog", t("kCompareCaption"))
        dd.wait_until(lambda: dd.extents(window)[2] > 150, 15, "the compare window at its size")
        time.sleep(1)  # the window manager places it and the pictures are painted
        self.shot("compare.png", window)
        self.shot("compare-screen.png")
        dd.key("Escape")
        dd.wait_until(lambda: not dd._showing(window), 10, "the compare window to close")
        self.wait_for_work()

    def view(self):
        t = self.t
        self.settled()
        order = self.cells()
        caption = re.compile("^%s - (.*)$" % re.escape(t("kViewerCaption")))
        dd.double_click(self.cell(order[0]))
        viewer = self.window("dialog", caption)

        def shows():
            try:
                viewer.clear_cache()
            except Exception:
                pass
            m = caption.match(viewer.name or "")
            return m and m.group(1)
        first = dd.wait_until(shows, 10, "the viewer's title")
        if first != os.path.join(self.photos, order[0]):
            raise dd.DriverError("the viewer opened on %r, not on %r" % (first, order[0]))
        dd.key("Right")
        second = os.path.join(self.photos, order[1])
        dd.wait_until(lambda: shows() == second, 15, "the viewer's title to name %s" % order[1])
        time.sleep(1)  # the next picture is painted
        self.shot("viewer.png", viewer)
        self.shot("viewer-screen.png")
        dd.key("Escape")
        dd.wait_until(lambda: not dd._showing(viewer), 10, "the viewer to close")
        self.wait_for_work()


def make_photos(folder):
    for name, size, colour in PHOTOS:
        subprocess.run(["convert", "-size", size, "gradient:%s-white" % colour, "-quality", "90",
                        "jpg:" + os.path.join(folder, name)], check=True, timeout=60)


def run(args, work):
    t = Texts(args.language)
    # The photos' folder and the second folder side by side; the home and the desktop's
    # folders elsewhere (on the same file system, so the home trash takes the deleted photo).
    photos = os.path.join(work, "photos")
    second = os.path.join(work, "second")
    env_dir = os.path.join(work, "env")
    home, config, data, cache = (os.path.join(env_dir, n) for n in ("home", "config", "data", "cache"))
    for folder in (photos, second, home, os.path.join(config, "Maruvo"), data, cache):
        os.makedirs(folder)
    runtime = os.path.join(env_dir, "runtime")
    os.makedirs(runtime, mode=0o700)
    make_photos(photos)
    with open(os.path.join(config, "Maruvo", "Quillet V3.ini"), "w") as f:
        # No tip of the day and no help assistant at start.
        f.write("[SETTINGS]\r\nIMAGEFOLDER=%s\r\nHelp-Assistant=0\r\nSaveAndPlay=0\r\n"
                "[Tip]\r\nStartUp=1\r\n" % photos)
    env = {"HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data, "XDG_CACHE_HOME": cache,
           "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8", "ASAN_OPTIONS": "detect_leaks=1"}
    shot = (lambda name, acc=None: dd.screenshot(os.path.join(args.shots, name), acc)) if args.shots else (
        lambda name, acc=None: None)

    app = dd.App.start([args.quillet, photos], env=env, cwd=work, log_path=os.path.join(work, "quillet.log"))
    try:
        main = app.find("frame", lambda name: name.startswith(photos), timeout=30)
        walk = Walk(app, t, photos, second, data, shot)
        walk.settled()
        shot("browser.png", main)
        steps = [("rename", walk.rename), ("copy", walk.copy), ("move", walk.move), ("delete", walk.delete),
                 ("prefix", walk.prefix), ("compare", walk.compare), ("view", walk.view)]
        kept = None
        for name, step in steps:
            try:
                result = step()
                if name == "copy":
                    kept = result
            except dd.DriverError as error:
                raise dd.DriverError("%s: %s" % (name, error))
            print("%s: passed" % name, flush=True)
        if walk.read("canyon.jpg", second) != kept:
            raise dd.DriverError("the copy kept by No changed later")
        shot("browser-after.png", main)
        walk.menu_command("kMenuFile", "kMenuExit")
        code = app.wait_for_exit(20)
        if code != 0:
            raise dd.DriverError("quillet ended with %s" % code)
    except dd.DriverError:
        shot("failure.png")
        raise
    finally:
        app.stop()
    print("image file commands end-to-end: passed")


def main():
    return dd.walk_main(run, "files-e2e-", tools=[("convert", "imagemagick")], language=True)


if __name__ == "__main__":
    sys.exit(main())
