#!/usr/bin/python3
"""Tessel from its windows: a new folder, the template, a new background, a canvas corner picked
on the background, a build, a test in the player.

    tessel_e2e.py --tessel BIN/tessel --checker tests/platform/pe/check_resources.py [--shots DIR]

Run under a virtual X server and a session bus (run_e2e.sh does that). Exits 0 on success,
77 when a tool is missing (the test is skipped), 1 on a failure.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_driver as dd  # noqa: E402
from desktop_driver import answer_alert, choose_path, press  # noqa: E402

SKIP = 77


def write_bmp(path, width, height, colour_of):
    """A 24-bit bottom-up BMP; colour_of(x, y) gives (r, g, b)."""
    row_size = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = colour_of(x, y)
            row += bytes((b, g, r))
        pixels += row + bytes(row_size - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def read_ini_value(path, section, key):
    current = None
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                current = line[1:-1].upper()
            elif current == section and "=" in line and line.split("=", 1)[0].strip().upper() == key:
                return line.split("=", 1)[1].strip()
    return None


def check_library(args, project):
    library = os.path.join(project, "OrvaneRes.dll")
    background = os.path.join(project, "SUNSET.BMP")
    check = subprocess.run([sys.executable, args.checker, library, "IMAGE/BACKGROUND_1_1/0=" + background],
                           capture_output=True, text=True)
    if check.returncode != 0:
        raise dd.DriverError("pefile check failed:\n" + check.stdout + check.stderr)
    if shutil.which("wrestool"):
        extracted = subprocess.run(["wrestool", "-x", "--raw", "--type=IMAGE", "--name=BACKGROUND_1_1", library],
                                   capture_output=True)
        with open(background, "rb") as f:
            if extracted.returncode != 0 or extracted.stdout != f.read():
                raise dd.DriverError("wrestool does not extract the new background from the library")


def run(args, work):
    home = os.path.join(work, "home")
    pictures = os.path.join(work, "pictures")
    for folder in (home, pictures, os.path.join(work, "config"), os.path.join(work, "data")):
        os.makedirs(folder)
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    sunset = os.path.join(pictures, "SUNSET.BMP")  # an upper-case name: the filter must still offer it
    write_bmp(sunset, 640, 480, lambda x, y: (200 - y * 150 // 480, 80 + x * 60 // 640, 60 + y * 120 // 480))
    env = {"HOME": home, "XDG_CONFIG_HOME": os.path.join(work, "config"), "XDG_DATA_HOME": os.path.join(work, "data"),
           "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8", "ASAN_OPTIONS": "detect_leaks=1"}
    app = dd.App.start([args.tessel], env=env, cwd=work, log_path=os.path.join(work, "tessel.log"))
    shot = (lambda name, acc=None: dd.screenshot(os.path.join(args.shots, name), acc)) if args.shots else (
        lambda name, acc=None: None)
    try:
        # The start-up dialog: Ok only after a folder was chosen; a new folder made in the browser.
        startup = app.find("dialog", "Create / Select Project", timeout=20)
        ok = app.find("push button", "Ok", root=startup)
        assert not dd.enabled(ok), "Ok is offered before a folder was chosen"
        shot("startup.png", startup)
        press(app, "Browse...", root=startup)
        browser = app.find("dialog", "Browse Folder")
        dd.wait_until(lambda: dd.text(app.find("text", "Selected folder:", root=browser)) == home, 10,
                      "the browser to select the home folder")
        press(app, "Create Folder...", root=browser)
        create = app.find("dialog", "Create New Folder")
        dd.type_text(app.find("text", "Folder Name", root=create), "new skin")
        press(app, "OK", root=create)
        project = os.path.join(home, "new skin")
        dd.wait_until(lambda: dd.text(app.find("text", "Selected folder:", root=browser)) == project, 10,
                      "the new folder to be selected")
        shot("browser.png", browser)
        press(app, "OK", root=browser)
        dd.wait_until(lambda: dd.enabled(ok), 5, "Ok to be offered")
        dd.click(ok)
        answer_alert(app, "Would you like to copy the template into the project folder", "Yes")

        main = app.find("frame", "Orvane-Skin-Compiler")
        dd.wait_until(lambda: dd.text(app.find("text", "Project Folder", root=main)) == project, 10, "the project")
        assert os.path.exists(os.path.join(project, "OrvaneResProject.ini")), "the template was not copied"
        assert not dd.enabled(app.find("push button", "Test...")), "Test... before a build"
        shot("main.png", main)

        # A new background through its dialog.
        press(app, "Background Settings...")
        background = app.find("dialog", "Background Image")
        press(app, "Browse for the background image", root=background)
        choose_path(app, "Open", sunset)
        dd.wait_until(lambda: dd.text(app.find("text", "Background Image File  (.bmp, .gif)", root=background)) == sunset,
                      10, "the chosen background in the dialog")
        preview = app.find("image", "Background preview", root=background)
        assert dd.description(preview), "the preview has no description"
        shot("background.png", background)
        press(app, "OK", root=background)
        app.wait_gone("dialog", "Background Image")

        # The position picker: a click near the bottom right corner counts from those edges.
        press(app, "Canvas Settings...")
        canvas = app.find("dialog", "Canvas")
        press(app, "Right Bottom Position...", root=canvas)
        picker = app.find("dialog", "Determining position coordinates")
        picture = app.find(None, "Background picture for choosing a position", root=picker)
        assert dd.description(picture), "the picker has no description"
        dd.click(picture, 600, 470)
        dd.wait_until(lambda: dd.text(app.find("text", "x:", root=picker)) == "-50", 5, "the picked x")
        assert dd.text(app.find("text", "y:", root=picker)) == "-20"
        press(app, "OK", root=picker)
        x2 = app.find("text", "X2: space from the right edge of the window to the canvas", root=canvas)
        dd.wait_until(lambda: dd.text(x2) == "50", 5, "X2 from the pick")
        assert dd.text(app.find("text", "Y2: space from the bottom edge of the window to the canvas", root=canvas)) == "20"
        press(app, "OK", root=canvas)
        app.wait_gone("dialog", "Canvas")

        press(app, "Compile...")
        answer_alert(app, "Project  compiled successfully", "OK")
        dd.wait_until(lambda: dd.enabled(app.find("push button", "Test...")), 10, "Test... after the build")
        ini = os.path.join(project, "OrvaneResProject.ini")
        assert read_ini_value(ini, "BACKGROUND", "FILE") == "SUNSET.BMP"
        assert (read_ini_value(ini, "CANVAS", "X2"), read_ini_value(ini, "CANVAS", "Y2")) == ("50", "20")
        check_library(args, project)

        # Test: the player placed in the project folder records how it was started.
        record = os.path.join(work, "player-run.txt")
        player = os.path.join(project, "Orvane.exe")
        with open(player, "w") as f:
            f.write('#!/bin/sh\n{ pwd; for a in "$@"; do printf "%%s\\n" "$a"; done; } > "%s.part"\n'
                    'mv "%s.part" "%s"\n' % (record, record, record))
        os.chmod(player, 0o755)
        press(app, "Test...")
        dd.wait_until(lambda: os.path.exists(record), 15, "the player to start")
        with open(record) as f:
            lines = f.read().splitlines()
        if lines != [project, "/T"]:
            raise dd.DriverError("the player was started as %r, expected working folder %r and /T" % (lines, project))

        press(app, "Close")
        code = app.wait_for_exit(15)
        if code != 0:
            raise dd.DriverError("tessel ended with %s" % code)
    finally:
        app.stop()
    print("tessel end-to-end: passed")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tessel", required=True)
    parser.add_argument("--checker", required=True)
    parser.add_argument("--shots")
    args = parser.parse_args()
    args.tessel = os.path.abspath(args.tessel)
    args.checker = os.path.abspath(args.checker)
    missing = dd.missing_tools()
    try:
        import pefile  # noqa: F401
    except ImportError:
        missing.append("python3-pefile")
    if missing:
        print("SKIPPED: the end-to-end test needs " + ", ".join(missing))
        return SKIP
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="tessel-e2e-")
    try:
        run(args, work)
    except (dd.DriverError, AssertionError) as error:
        print("FAILED:", error)
        log = os.path.join(work, "tessel.log")
        if os.path.exists(log):
            print("--- tessel's output ---")
            print(open(log, errors="replace").read()[-4000:])
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
