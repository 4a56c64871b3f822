#!/usr/bin/python3
"""Publishing and scrambling from Quillet's windows, as a user does it, in a fresh home:

- a saved show of five photos (one named with blanks and an umlaut) opened; "Create Html Web
  Show..." walked page by page: the copy with corrected names, the copies resized to the optimal
  size (the show's photos untouched), the back link, the title, the frame colour chosen in the
  colour dialog, Finish; the index page handed to the desktop's opener (a recording script on
  PATH stands in for xdg-open); then the generated pages walked in headless Chromium: every link
  and picture resolves, the title and the frame colour are those chosen;
- a folder scrambled from the menu with a password (the dialog, the re-entry, the count), the
  .XGP files on disk, the grid asking for the password when it shows the folder, and the folder
  descrambled back byte for byte.

    webshow_e2e.py --quillet BIN/quillet --cli BIN/quillet-cli [--shots DIR] [--chromium PATH]

Run under a virtual X server and a session bus (run_e2e.sh does that); a window manager
(openbox) is started when it is installed. Exits 0 on success, 77 when a tool is missing (the
test is skipped), 1 on a failure.
"""
import filecmp
import os
import re
import shutil
import subprocess
import sys
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "editor", "publish"))
import desktop_driver as dd  # noqa: E402
from desktop_driver import press  # noqa: E402
import walk_webshow  # noqa: E402


# The show's photos: name, size. Three are above the optimal size of 640 x 390.
PHOTOS = [
    ("Beach Day.jpg", "1600x1200", "#c04020"),
    ("harbour.jpg", "1280x640", "#2080c0"),
    ("Strand S\u00fcd 1.JPG", "900x1200", "#40a040"),
    ("dunes.jpg", "500x300", "#a08020"),
    ("lighthouse.jpg", "640x390", "#6040a0"),
]
# The names the copy gives them (in the order of the photos above), and their sizes after the
# resize.
COPIES = [
    ("image/beach_day.jpg", (520, 390)),
    ("image/harbour.jpg", (640, 320)),
    ("image/strand_sd_1.jpg", (292, 390)),
    ("image/dunes.jpg", (500, 300)),
    ("image/lighthouse.jpg", (640, 390)),
]
SIZE_BEFORE = {copy: tuple(map(int, photo[1].split("x"))) for copy, photo in zip((c for c, _ in COPIES), PHOTOS)}
TITLE = "Summer by the Sea"
FRAME_COLOUR = "#3366cc"
KEY = "north-wind"
PASSWORD = "sea-salt"


def settled(acc, timeout=10):
    """Waits until the window manager has placed the control's window (its place stays)."""
    seen = []

    def still():
        seen.append(dd.extents(acc))
        return len(seen) >= 3 and seen[-1] == seen[-2] == seen[-3]
    dd.wait_until(still, timeout, "the window in its place", interval=0.1)
    return acc


def answer_alert(app, expected_text, button, timeout=30):
    """The message box that opens, once it is in its place: its text must hold expected_text;
    the button answers it."""
    box = app.find("alert", timeout=timeout)
    message = dd.wait_until(lambda: dd.alert_text(box), 5, "the message text")
    if expected_text not in message:
        raise dd.DriverError("expected %r in the message, it says %r" % (expected_text, message))
    settled(box)
    press(app, button, root=box)
    dd.wait_until(lambda: not dd._showing(box), 10, "the message box to close")
    return message


def menu_command(app, menu, item):
    bar = app.find("menu bar")
    dd.click(app.find(None, menu, root=bar))
    dd.click(app.find("menu item", item, timeout=10))


def window_of(acc):
    """The top-level window a control is in (the child of the application)."""
    while acc.parent is not None and acc.parent.getRoleName() != "application":
        acc = acc.parent
    return acc


def image_size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                         timeout=30, check=True).stdout.split()
    return int(out[0]), int(out[1])


def make_photos(folder):
    for name, size, colour in PHOTOS:
        subprocess.run(["convert", "-size", size, "gradient:%s-white" % colour, "-quality", "90",
                        "jpg:" + os.path.join(folder, name)], check=True, timeout=60)


def wait_for_work(app, timeout=60):
    """Until the progress dialog of a run on a worker has closed."""
    dd.wait_until(lambda: not [p for p in app.find_all("progress bar") if window_of(p).getRoleName() == "dialog"],
                  timeout, "the progress dialog to close")


def next_page(app, wizard, role, name):
    """Next, then the next page's control of that role and name."""
    press(app, re.compile(r"^Next"), root=wizard)
    return app.find(role, name, root=wizard, timeout=15)


def walk_assistant(app, args, work, web, pictures, opened, shot):
    menu_command(app, "Slide Show", "Create Html Web Show...")
    folder_edit = app.find("text", "Web project folder", timeout=20)
    wizard = window_of(folder_edit)
    dd.type_text(folder_edit, web)
    shot("assistant-1-folder.png", wizard)

    correct = next_page(app, wizard, "check box", "Automatically correct file names")
    if not dd.checked(correct):
        raise dd.DriverError("the names are not corrected by default")
    press(app, "Copy image files now...", root=wizard)
    answer_alert(app, "5 files were copied", "OK", timeout=60)
    wait_for_work(app)
    shot("assistant-2-copy.png", wizard)

    images = next_page(app, wizard, "list", "Copied images")
    listed = [images.getChildAtIndex(i).name for i in range(images.childCount)]
    if sorted(listed) != sorted(name for name, _ in COPIES):
        raise dd.DriverError("the size page lists %r" % listed)
    # The first line is selected and measured.
    width = app.find("text", re.compile(r"^Current width of image"), root=wizard)
    optimal = app.find("text", re.compile(r"^Optimal width of image"), root=wizard)
    first = dd.text(app.find("text", re.compile(r"^File"), root=wizard))
    after = dict(COPIES)
    if first != listed[0] or (dd.text(width), dd.text(optimal)) != (
            str(SIZE_BEFORE[first][0]), str(after[first][0])):
        raise dd.DriverError("%s measures %s, optimal %s" % (first, dd.text(width), dd.text(optimal)))
    shot("assistant-3-size.png", wizard)
    originals = {name: open(os.path.join(pictures, name), "rb").read() for name, _, _ in PHOTOS}
    copies_before = {name: os.path.getmtime(os.path.join(web, name)) for name, _ in COPIES}
    press(app, "Resize copies to the optimal size", root=wizard)
    answer_alert(app, "3 copies were resized to the optimal size.", "OK", timeout=60)
    wait_for_work(app)
    dd.wait_until(lambda: dd.text(width) == str(after[first][0]), 10, "the first copy's new width in the page")
    shot("assistant-3-size-resized.png", wizard)
    for name, size in COPIES:
        if image_size(os.path.join(web, name)) != size:
            raise dd.DriverError("%s is %r after the resize, expected %r"
                                 % (name, image_size(os.path.join(web, name)), size))
    for name in ("image/dunes.jpg", "image/lighthouse.jpg"):  # small enough: untouched
        if os.path.getmtime(os.path.join(web, name)) != copies_before[name]:
            raise dd.DriverError("%s was written although it was small enough" % name)
    for name, data in originals.items():
        if open(os.path.join(pictures, name), "rb").read() != data:
            raise dd.DriverError("the show's own photo %s changed" % name)
    leftovers = sorted(set(os.listdir(os.path.join(web, "image"))) - {os.path.basename(n) for n, _ in COPIES})
    if leftovers:
        raise dd.DriverError("the resize left files behind: %r" % leftovers)

    dd.type_text(next_page(app, wizard, "text", re.compile(r"^Back link")), "../home.htm")
    shot("assistant-4-backlink.png", wizard)

    dd.type_text(next_page(app, wizard, "text", re.compile(r"^Title$")), TITLE)
    shot("assistant-5-title.png", wizard)

    next_page(app, wizard, "check box", "Use background image (wallpaper)")
    shot("assistant-6-background.png", wizard)

    dd.type_text(next_page(app, wizard, "text", re.compile(r"^Frame width")), "6")
    press(app, "Select color...", root=wizard)
    # Qt's own colour dialog (no desktop theme offers another): the colour by its HTML name.
    html = app.find("text", re.compile(r"^HTML"), timeout=15)
    colours = window_of(html)
    dd.type_text(html, FRAME_COLOUR)
    dd.key("Tab")
    shot("colour-dialog.png", colours)
    press(app, "OK", root=colours)
    dd.wait_until(lambda: not dd._showing(html), 10, "the colour dialog to close")
    shot("assistant-7-frame.png", wizard)

    press(app, re.compile(r"^Finish"), root=wizard)
    dd.wait_until(lambda: os.path.exists(opened) and open(opened).read().strip(), 60,
                  "the index page handed to the opener")
    with open(opened) as f:
        index = f.read().strip().splitlines()[-1]
    if index.startswith("file://"):
        index = urllib.parse.unquote(urllib.parse.urlparse(index).path)
    if os.path.dirname(index) != web or not os.path.isfile(index):
        raise dd.DriverError("the opener was given %r" % index)
    return index


def walk_pages(args, index, work):
    """The generated pages in headless Chromium: links and pictures, the title, the frame."""
    browser = walk_webshow.Browser(args.chromium)
    try:
        browser.attach()
        report = walk_webshow.walk(browser, "file://" + urllib.parse.quote(index), len(COPIES))
        if report["index"] != TITLE:
            raise dd.DriverError("the index page is titled %r" % report["index"])
        # The first picture page: its picture sits in the frame table of the chosen colour and
        # width, and it is the resized copy.
        browser.open("file://" + urllib.parse.quote(os.path.join(os.path.dirname(index), "beach_day.htm")))
        frame = browser.evaluate("""(() => {
            const img = document.querySelector('img[src$="beach_day.jpg"]');
            const table = img && img.closest('table[bgcolor]');
            return table ? {colour: getComputedStyle(table).backgroundColor,
                            padding: table.getAttribute('cellpadding'),
                            width: img.naturalWidth, height: img.naturalHeight} : null; })()""")
        expected = "rgb(%d, %d, %d)" % tuple(int(FRAME_COLOUR[i:i + 2], 16) for i in (1, 3, 5))
        if not frame or frame["colour"] != expected or frame["padding"] != "6":
            raise dd.DriverError("the picture's frame is %r, expected %s and 6 pixels" % (frame, expected))
        if (frame["width"], frame["height"]) != COPIES[0][1]:
            raise dd.DriverError("the page shows the picture at %r" % frame)
        if args.shots:
            import base64
            browser.call("Emulation.setDeviceMetricsOverride",
                         {"width": 1024, "height": 768, "deviceScaleFactor": 1, "mobile": False})
            for name, page in (("page-index.png", index),
                               ("page-beach_day.png", os.path.join(os.path.dirname(index), "beach_day.htm"))):
                browser.open("file://" + urllib.parse.quote(page))
                data = browser.call("Page.captureScreenshot", {"format": "png"})["data"]
                with open(os.path.join(args.shots, name), "wb") as f:
                    f.write(base64.b64decode(data))
    except walk_webshow.Failure as failure:
        raise dd.DriverError("the browser walk: %s" % failure)
    finally:
        browser.close()


def walk_scrambler(args, env, work, shot):
    """A folder scrambled from the menu with a password, the grid's question, and back."""
    secret = os.path.join(work, "secret")
    kept = os.path.join(work, "kept")
    os.makedirs(secret)
    for name, size, colour in (("cliff.jpg", "320x240", "#802020"), ("cove.jpg", "240x320", "#208080")):
        subprocess.run(["convert", "-size", size, "gradient:%s-white" % colour,
                        "jpg:" + os.path.join(secret, name)], check=True, timeout=30)
    shutil.copytree(secret, kept)

    app = dd.App.start([args.quillet, secret], env=env, cwd=work,
                       log_path=os.path.join(work, "quillet-scramble.log"))
    try:
        app.find("frame", lambda name: name.startswith(secret), timeout=20)
        dd.wait_until(lambda: sorted(c.name for c in app.find("list", "Thumbnails")) == ["cliff.jpg", "cove.jpg"],
                      20, "the two photos in the grid")
        menu_command(app, "Image Scrambler", "Scramble the files in a folder...")
        dialog = app.find("dialog", "Image Scrambler", timeout=15)
        folder = app.find("text", "Folder", root=dialog)
        if dd.text(folder) != secret:
            raise dd.DriverError("the scrambler offers %r, not the folder shown" % dd.text(folder))
        dd.type_text(app.find("password text", "Non public key", root=dialog), KEY)
        dd.click(app.find("check box", "Scramble additionally with password", root=dialog))
        dd.type_text(app.find("password text", "Password", root=dialog), PASSWORD)
        shot("scrambler.png", dialog)
        press(app, "OK", root=dialog)
        again = dd.wait_until(lambda: [d for d in app.find_all("dialog", "Password")], 15, "the re-entry")[0]
        dd.type_text(app.find("password text", "Non public key", root=again), KEY)
        dd.type_text(app.find("password text", "Password", root=again), PASSWORD)
        press(app, "OK", root=again)
        answer_alert(app, "2 files scrambled", "OK", timeout=60)
        wait_for_work(app)
        scrambled = sorted(n for n in os.listdir(secret) if n.upper().endswith(".XGP"))
        if len(scrambled) != 2:
            raise dd.DriverError("the folder holds %r after scrambling" % sorted(os.listdir(secret)))
        for name in scrambled:
            with open(os.path.join(secret, name), "rb") as f:
                data = f.read()
            with open(os.path.join(kept, "cliff.jpg"), "rb") as f:
                if f.read()[:64] in data:
                    raise dd.DriverError("%s holds the picture's bytes in clear" % name)

        # The grid shows the folder again and asks for the password of its scrambled pictures.
        asked = app.find("dialog", "Password", timeout=30)
        shot("grid-password.png", asked)
        dd.type_text(app.find("password text", re.compile(r"^Password"), root=asked), PASSWORD)
        press(app, "OK", root=asked)
        app.wait_gone("dialog", "Password", timeout=15)
        dd.wait_until(lambda: [c.name for c in app.find("list", "Thumbnails") if c.name.upper().endswith(".XGP")],
                      20, "the scrambled pictures in the grid")
        shot("grid-scrambled.png", app.find("frame", lambda name: name.startswith(secret)))

        # Only the scrambled files stay; descrambling brings the photos back byte for byte.
        for name in ("cliff.jpg", "cove.jpg"):
            os.remove(os.path.join(secret, name))
        menu_command(app, "Image Scrambler", "Descramble the files in a folder...")
        dialog = app.find("dialog", "Image Scrambler", timeout=15)
        if not dd.checked(app.find("radio button", "Unscramble files", root=dialog)):
            raise dd.DriverError("the descramble command does not preset its direction")
        dd.type_text(app.find("password text", "Non public key", root=dialog), KEY)
        password = app.find("password text", "Password", root=dialog)
        if not dd.enabled(password):
            dd.click(app.find("check box", "Scramble additionally with password", root=dialog))
        dd.type_text(password, PASSWORD)
        press(app, "OK", root=dialog)
        answer_alert(app, "2 files descrambled", "OK", timeout=60)
        wait_for_work(app)
        back = {n.lower(): n for n in os.listdir(secret) if not n.upper().endswith(".XGP")}
        for name in ("cliff.jpg", "cove.jpg"):
            if name not in back:
                raise dd.DriverError("%s did not come back: %r" % (name, sorted(os.listdir(secret))))
            if not filecmp.cmp(os.path.join(secret, back[name]), os.path.join(kept, name), shallow=False):
                raise dd.DriverError("%s came back with other bytes" % name)
        menu_command(app, "File", "Exit")
        code = app.wait_for_exit(20)
        if code != 0:
            raise dd.DriverError("quillet ended with %s" % code)
    except dd.DriverError:
        shot("failure.png")
        raise
    finally:
        app.stop()


def run(args, work):
    home = os.path.join(work, "home")
    pictures = os.path.join(work, "photos")
    config = os.path.join(work, "config")
    web = os.path.join(work, "web")
    bin_dir = os.path.join(work, "bin")
    for folder in (home, pictures, os.path.join(config, "Maruvo"), os.path.join(work, "data"),
                   os.path.join(work, "cache"), web, bin_dir):
        os.makedirs(folder)
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    make_photos(pictures)
    with open(os.path.join(work, "home.htm"), "w") as f:
        f.write("<html><body>home</body></html>")
    show = os.path.join(pictures, "summer.ini")
    made = subprocess.run([args.cli, "create-show", show], capture_output=True, text=True, timeout=60)
    if made.returncode != 0 or not os.path.isfile(show):
        raise dd.DriverError("quillet-cli create-show: %s%s" % (made.stdout, made.stderr))
    # The desktop's opener: records what it is asked to open instead of starting a browser.
    opened = os.path.join(work, "opened.txt")
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % opened)
    os.chmod(opener, 0o755)
    with open(os.path.join(config, "Maruvo", "Quillet V3.ini"), "w") as f:
        # No tip of the day and no help assistant at start; the scrambler's first-use note was
        # read before.
        f.write("[SETTINGS]\r\nIMAGEFOLDER=%s\r\nHelp-Assistant=0\r\nSaveAndPlay=0\r\n"
                "SCRAMBLE_ACTIVE=YES\r\n[Tip]\r\nStartUp=1\r\n" % pictures)
    env = {"HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": os.path.join(work, "data"),
           "XDG_CACHE_HOME": os.path.join(work, "cache"), "XDG_RUNTIME_DIR": runtime,
           "LANG": "C.UTF-8", "ASAN_OPTIONS": "detect_leaks=1",
           "PATH": bin_dir + os.pathsep + os.environ.get("PATH", "")}
    shot = (lambda name, acc=None: dd.screenshot(os.path.join(args.shots, name), acc)) if args.shots else (
        lambda name, acc=None: None)

    app = dd.App.start([args.quillet, "-O", show], env=env, cwd=work, log_path=os.path.join(work, "quillet.log"))
    try:
        main = app.find("frame", lambda name: name.startswith(show), timeout=30)
        dd.wait_until(lambda: sorted(c.name for c in app.find("list", "Thumbnails"))
                      == sorted(name for name, _, _ in PHOTOS), 30, "the five photos of the show")
        shot("show.png", main)
        index = walk_assistant(app, args, work, web, pictures, opened, shot)
        with open(os.path.join(config, "Maruvo", "Quillet V3.ini"), encoding="latin-1") as f:
            settings = f.read()
        if "SHOWTITLE=%s" % TITLE not in settings or "FOLDER=%s" % web not in settings:
            raise dd.DriverError("Finish did not store the web show's values")
        menu_command(app, "File", "Exit")
        # Finish handed the description back to the show: closing may ask to save it.
        dd.wait_until(lambda: app.process.poll() is not None or app.find_all("alert"), 20,
                      "the program to end or ask")
        if app.process.poll() is None:
            answer_alert(app, "", "No")
        code = app.wait_for_exit(20)
        if code != 0:
            raise dd.DriverError("quillet ended with %s" % code)
    except dd.DriverError:
        shot("failure.png")
        raise
    finally:
        app.stop()
    walk_pages(args, index, work)
    walk_scrambler(args, env, work, shot)
    print("web show and scrambler end-to-end: passed")


def main():
    def find_chromium(args):
        args.chromium = args.chromium or shutil.which("chromium") or shutil.which("chromium-browser")
        return [] if args.chromium else ["chromium"]

    return dd.walk_main(run, "webshow-e2e-", tools=[("convert", "imagemagick"), ("identify", "imagemagick")],
                        add_arguments=lambda parser: parser.add_argument("--chromium"), check=find_chromium,
                        logs=("quillet.log", "quillet-scramble.log"))


if __name__ == "__main__":
    sys.exit(main())
