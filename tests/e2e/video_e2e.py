#!/usr/bin/python3
"""A show exported as a video from Quillet's Slide Show menu, as a user does it, in a fresh home:

- a saved show of three photos with a one-second timer and a 320 x 240 window, opened;
  "Export as Video..." with the show's window size, 25 frames per second, WebM and a file
  typed into the dialog; OK; the progress dialog closes; the file read back with ffprobe:
  a WebM file with a VP9 stream of 320 x 240 whose length is that of the same show exported
  by `quillet-cli export-video` (within one frame);
- a second export cancelled in its progress dialog: neither the video nor its hidden
  temporary file stays in the folder, and no message follows.

    video_e2e.py --quillet BIN/quillet --cli BIN/quillet-cli [--shots DIR] [--language E|G]

The texts the walk looks for come from the program's string table in the build's language.
Run under a virtual X server and a session bus (run_e2e.sh does that); a window manager
(openbox) is started when it is installed. Exits 0 on success, 77 when a tool is missing (the
test is skipped), 1 on a failure.
"""
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import desktop_driver as dd  # noqa: E402
from desktop_driver import press  # noqa: E402
from files_e2e import Texts  # noqa: E402


PHOTOS = [
    ("alpine.jpg", "640x480", "#c04020"),
    ("beach.jpg", "800x600", "#2080c0"),
    ("canyon.jpg", "480x640", "#40a040"),
]
WIDTH, HEIGHT = 320, 240
FPS = 25
TIMER = 1
# GStreamer keeps a table of GLib's for the life of the process, which LeakSanitizer reports
# as a leak of GLib's own.
LSAN_SUPPRESSIONS = "leak:libglib-2.0.so\n"
OK_BUTTON = re.compile(r"^OK$")
CANCEL_BUTTON = re.compile(r"^(Cancel|Abbrechen)$")


def window_of(acc):
    """The top-level window a control is in (the child of the application)."""
    while acc.parent is not None and acc.parent.getRoleName() != "application":
        acc = acc.parent
    return acc


def progress_dialogs(app):
    """The open dialogs that hold a progress bar (the run on a worker)."""
    return [window_of(p) for p in app.find_all("progress bar") if window_of(p).getRoleName() == "dialog"]


def combo_items(combo):
    """The names of a combo box's entries, in order (its popup's list)."""
    for i in range(combo.childCount):
        child = combo.getChildAtIndex(i)
        if child is not None and child.getRoleName() == "list":
            return [child.getChildAtIndex(j).name for j in range(child.childCount)]
    return []


def choose(combo, name):
    """Selects the combo box's entry of that name with the keyboard, as a user does who
    tabs through a dialog: the first entry, then down to it."""
    items = combo_items(combo)
    if name not in items:
        raise dd.DriverError("%r is not offered; the entries are %r" % (name, items))
    dd.click(combo)
    dd.key("Escape")  # the popup the click opened; the box keeps the focus
    dd.key("Home")
    dd.key(*(["Down"] * items.index(name)))
    dd.wait_until(lambda: dd.text(combo) == name or combo.name == name, 5,
                  "%r chosen (the box shows %r)" % (name, dd.text(combo)))


def probe(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries",
                          "format=format_name,duration:stream=codec_name,codec_type,width,height",
                          "-of", "json", path], capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        raise dd.DriverError("ffprobe cannot read %s: %s" % (path, out.stderr.strip()))
    return json.loads(out.stdout)


def check_video(path, info):
    formats = info["format"]["format_name"].split(",")
    video = [s for s in info["streams"] if s["codec_type"] == "video"]
    if "webm" not in formats:
        raise dd.DriverError("%s is a %s file, not WebM" % (path, info["format"]["format_name"]))
    if len(video) != 1 or video[0]["codec_name"] != "vp9":
        raise dd.DriverError("%s holds the video streams %r, not one VP9 stream" % (path, video))
    if (video[0]["width"], video[0]["height"]) != (WIDTH, HEIGHT):
        raise dd.DriverError("%s is %dx%d, not %dx%d" % (path, video[0]["width"], video[0]["height"], WIDTH, HEIGHT))
    duration = float(info["format"]["duration"])
    if duration <= 0:
        raise dd.DriverError("%s lasts %s s" % (path, duration))
    return duration


class Walk:
    def __init__(self, app, t, folder, shot):
        self.app = app
        self.t = t
        self.folder = folder
        self.shot = shot

    def menu_command(self, menu, item):
        bar = self.app.find("menu bar")
        dd.click(self.app.find(None, self.t.menu(menu), root=bar))
        entry = self.app.find("menu item", self.t.menu(item), timeout=10)
        if not dd.enabled(entry):
            raise dd.DriverError("%r is disabled" % self.t.menu(item))
        dd.click(entry)

    def open_dialog(self):
        self.menu_command("kMenuSlideShow", "kMenuExportVideo")
        return self.app.find("dialog", self.t("kVideoDialogTitle"), timeout=20)

    def fill_dialog(self, dialog, size, fps, output):
        """The dialog's choices: format WebM, the size and rate given, the file typed."""
        combos = self.app.find_all("combo box", root=dialog)
        by_entries = {}
        for combo in combos:
            items = combo_items(combo)
            if self.t("kVideoFormatWebm") in items:
                by_entries["format"] = combo
            elif str(FPS) in items:
                by_entries["fps"] = combo
            elif any(re.match(r"^\d+ x \d+$", i) for i in items):
                by_entries["size"] = combo
        if sorted(by_entries) != ["format", "fps", "size"]:
            raise dd.DriverError("the dialog's choices are %r" % [combo_items(c) for c in combos])
        choose(by_entries["format"], self.t("kVideoFormatWebm"))
        choose(by_entries["size"], size)
        choose(by_entries["fps"], str(fps))
        output_edit = [e for e in self.app.find_all("text", root=dialog)
                       if "password" not in e.getRoleName() and dd.text(e).endswith(".webm")]
        if len(output_edit) != 1:
            raise dd.DriverError("no output file offered (the edits hold %r)"
                                 % [dd.text(e) for e in self.app.find_all("text", root=dialog)])
        dd.type_text(output_edit[0], output)
        dd.wait_until(lambda: dd.text(output_edit[0]) == output, 5, "the typed file name")
        return output_edit[0]

    def leftovers(self, name):
        """Files in the folder that belong to the video of that name (itself or a hidden one)."""
        stem = os.path.splitext(name)[0]
        return sorted(n for n in os.listdir(self.folder) if n == name or (n.startswith(".") and stem in n))

    def export(self, output):
        dialog = self.open_dialog()
        own = self.t("kVideoSizeWindow", WIDTH, HEIGHT)
        self.fill_dialog(dialog, own, FPS, output)
        self.shot("video-dialog.png", dialog)
        press(self.app, OK_BUTTON, root=dialog)
        dd.wait_until(lambda: not dd._showing(dialog), 10, "the dialog to close")
        dd.wait_until(lambda: os.path.exists(output) and not progress_dialogs(self.app), 300,
                      "the export to finish (the file written and the progress dialog closed)")
        alerts = self.app.find_all("alert")
        if alerts:
            raise dd.DriverError("the export said: %r" % dd.alert_text(alerts[0]))
        leftovers = [n for n in self.leftovers(os.path.basename(output)) if n != os.path.basename(output)]
        if leftovers:
            raise dd.DriverError("the export left %r beside the video" % leftovers)

    def cancelled_export(self, output):
        """The largest size at the highest rate (a long run), cancelled in its progress dialog
        as soon as it shows."""
        dialog = self.open_dialog()
        size_combo = next(c for c in self.app.find_all("combo box", root=dialog)
                          if any(re.match(r"^\d+ x \d+$", i) for i in combo_items(c)))
        largest = max((i for i in combo_items(size_combo) if re.match(r"^\d+ x \d+$", i)),
                      key=lambda i: int(i.split(" x ")[0]) * int(i.split(" x ")[1]))
        self.fill_dialog(dialog, largest, 60, output)
        press(self.app, OK_BUTTON, root=dialog)
        progress = dd.wait_until(lambda: progress_dialogs(self.app), 60, "the progress dialog")[0]
        cancel = self.app.find("push button", CANCEL_BUTTON, root=progress, timeout=10)
        self.shot("video-progress.png", progress)
        dd.click(cancel)
        dd.wait_until(lambda: not progress_dialogs(self.app), 120, "the progress dialog to close after Cancel")
        alerts = self.app.find_all("alert")
        if alerts:
            raise dd.DriverError("Cancel was answered with %r" % dd.alert_text(alerts[0]))
        left = self.leftovers(os.path.basename(output))
        if left:
            raise dd.DriverError("after Cancel the folder holds %r" % left)


def make_show(args, folder, env):
    for name, size, colour in PHOTOS:
        subprocess.run(["convert", "-size", size, "gradient:%s-white" % colour, "-quality", "90",
                        "jpg:" + os.path.join(folder, name)], check=True, timeout=60)
    show = os.path.join(folder, "trip.ini")
    made = subprocess.run([args.cli, "create-show", show], capture_output=True, text=True, timeout=60,
                          env={**os.environ, **env})
    if made.returncode != 0 or not os.path.isfile(show):
        raise dd.DriverError("quillet-cli create-show: %s%s" % (made.stdout, made.stderr))
    # A short timer and a small window: the show's own settings, as its settings dialog saves them.
    with open(show, encoding="latin-1", newline="") as f:
        text = f.read()
    for key, value in (("TIMER", TIMER), ("WIDTH", WIDTH), ("HEIGHT", HEIGHT)):
        text, count = re.subn(r"(?m)^%s=\d+" % key, "%s=%d" % (key, value), text, count=1)
        if count != 1:
            raise dd.DriverError("the new show has no %s line" % key)
    with open(show, "w", encoding="latin-1", newline="") as f:
        f.write(text)
    return show


def run(args, work):
    t = Texts(args.language)
    photos = os.path.join(work, "photos")
    videos = os.path.join(work, "videos")
    env_dir = os.path.join(work, "env")
    home, config, data, cache = (os.path.join(env_dir, n) for n in ("home", "config", "data", "cache"))
    for folder in (photos, videos, home, os.path.join(config, "Maruvo"), data, cache):
        os.makedirs(folder)
    runtime = os.path.join(env_dir, "runtime")
    os.makedirs(runtime, mode=0o700)
    suppressions = os.path.join(env_dir, "lsan.supp")
    with open(suppressions, "w") as f:
        f.write(LSAN_SUPPRESSIONS)
    with open(os.path.join(config, "Maruvo", "Quillet V3.ini"), "w") as f:
        # No tip of the day and no help assistant at start.
        f.write("[SETTINGS]\r\nIMAGEFOLDER=%s\r\nHelp-Assistant=0\r\nSaveAndPlay=0\r\n"
                "[Tip]\r\nStartUp=1\r\n" % photos)
    env = {"HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data, "XDG_CACHE_HOME": cache,
           "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8", "ASAN_OPTIONS": "detect_leaks=1",
           "LSAN_OPTIONS": "suppressions=" + suppressions}
    show = make_show(args, photos, env)
    shot = (lambda name, acc=None: dd.screenshot(os.path.join(args.shots, name), acc)) if args.shots else (
        lambda name, acc=None: None)

    # The same show from the command line: the length the window's export must match.
    reference = os.path.join(work, "reference.webm")
    made = subprocess.run([args.cli, "export-video", show, reference, "--size", "%dx%d" % (WIDTH, HEIGHT),
                           "--fps", str(FPS)], capture_output=True, text=True, timeout=600,
                          env={**os.environ, **env})
    if made.returncode != 0 or not os.path.isfile(reference):
        raise dd.DriverError("quillet-cli export-video: %s%s" % (made.stdout, made.stderr))
    expected = check_video(reference, probe(reference))

    app = dd.App.start([args.quillet, "-O", show], env=env, cwd=work, log_path=os.path.join(work, "quillet.log"))
    try:
        main = app.find("frame", lambda name: name.startswith(show), timeout=30)
        walk = Walk(app, t, videos, shot)
        output = os.path.join(videos, "trip.webm")
        walk.export(output)
        duration = check_video(output, probe(output))
        if abs(duration - expected) > 1.0 / FPS + 1e-6:
            raise dd.DriverError("the video lasts %.3f s, the command line's %.3f s" % (duration, expected))
        print("export: passed (%.3f s, the command line's %.3f s)" % (duration, expected), flush=True)
        walk.cancelled_export(os.path.join(videos, "cancelled.webm"))
        print("cancel: passed", flush=True)
        if os.listdir(videos) != ["trip.webm"]:
            raise dd.DriverError("the folder holds %r" % sorted(os.listdir(videos)))
        shot("after.png", main)
        walk.menu_command("kMenuFile", "kMenuExit")
        code = app.wait_for_exit(30)
        if code != 0:
            raise dd.DriverError("quillet ended with %s" % code)
    except dd.DriverError:
        shot("failure.png")
        raise
    finally:
        app.stop()
    print("video export end-to-end: passed")


def main():
    return dd.walk_main(run, "video-e2e-", tools=[("convert", "imagemagick"), ("ffprobe", "ffmpeg")],
                        language=True)


if __name__ == "__main__":
    sys.exit(main())
