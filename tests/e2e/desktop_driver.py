"""A small driver for end-to-end tests of our Qt programs through the accessibility tree.

The test runs on a virtual X server with its own session bus, for example

    tests/e2e/run_e2e.sh my_test.py

(tests/support/with-xvfb.sh dbus-run-session -- /usr/bin/python3 my_test.py: the X server picks
a free display itself; "xvfb-run -a" guesses one, which a parallel run can take first)

and drives the program as a user would: it finds controls by their accessible role and name
(what a screen reader reads), clicks them with the real pointer and types with the real
keyboard (xdotool), and reads texts and states back. pyatspi comes from Debian's
python3-pyatspi and is only seen by /usr/bin/python3.

    import desktop_driver as dd
    missing = dd.missing_tools()          # [] when everything is there
    app = dd.App.start(["build/bin/tessel"], env={...})
    dd.click(app.find("push button", "Compile..."))
    box = app.find("alert")               # a message box
    dd.wait_until(lambda: "compiled" in dd.alert_text(box), 10, "the success message")
    dd.click(app.find("push button", "OK", root=box))
    dd.screenshot("main.png", app.find("frame"))
    app.stop()

Roles are AT-SPI role names: "frame" (main window), "dialog", "alert" (message box),
"push button", "check box", "radio button", "text" (line edit), "label", "tree", "list".
Names are exact strings, compiled regular expressions or predicates.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

pyatspi = None  # imported on first use, after the environment names the buses

# Makes a Qt program register on the accessibility bus even when no screen reader said so.
QT_ACCESSIBILITY_ENV = {
    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
    "QT_ACCESSIBILITY": "1",
    "QT_QPA_PLATFORM": "xcb",
}

REQUIRED_PROGRAMS = ["xdotool", "import"]


class DriverError(AssertionError):
    pass


def missing_tools():
    """Names of what the driver needs and does not find (empty when all is there)."""
    missing = [p for p in REQUIRED_PROGRAMS if shutil.which(p) is None]
    if not os.environ.get("DISPLAY"):
        missing.append("an X display (run under tests/support/with-xvfb.sh)")
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        missing.append("a session bus (run under dbus-run-session)")
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        missing.append("at-spi2-core")
    try:
        import pyatspi as _  # noqa: F401
    except ImportError:
        missing.append("python3-pyatspi (for /usr/bin/python3)")
    return missing


def _atspi():
    global pyatspi
    if pyatspi is None:
        import pyatspi as module
        pyatspi = module
    return pyatspi


def wait_until(condition, timeout=10.0, what="condition", interval=0.05):
    """Polls condition() until it gives a true value, which is returned."""
    end = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = condition()
            if last:
                return last
        except Exception as error:  # the tree changes while we read it
            last = error
        if time.monotonic() > end:
            raise DriverError("timed out after %.1f s waiting for %s (last: %r)" % (timeout, what, last))
        time.sleep(interval)


def _matches(pattern, name):
    if pattern is None:
        return True
    if isinstance(pattern, re.Pattern):
        return pattern.search(name or "") is not None
    if callable(pattern):
        return bool(pattern(name or ""))
    return (name or "") == pattern


def _showing(acc):
    try:
        return acc.getState().contains(_atspi().STATE_SHOWING)
    except Exception:
        return False


def _walk(root):
    """Every accessible below root, breadth first. Item views are not entered: their cells
    are many and rarely what a test clicks."""
    queue = [root]
    while queue:
        acc = queue.pop(0)
        try:
            role = acc.getRoleName()
        except Exception:
            continue
        yield acc, role
        if role in ("list", "table", "tree", "tree table", "list box"):
            continue
        try:
            queue.extend(c for c in (acc.getChildAtIndex(i) for i in range(acc.childCount)) if c is not None)
        except Exception:
            continue


class App:
    """A program started for the test, with its accessible application."""

    def __init__(self, process, accessible, log_path):
        self.process = process
        self.accessible = accessible
        self.log_path = log_path

    @classmethod
    def start(cls, argv, env=None, cwd=None, timeout=30.0, log_path=None):
        """Starts the program with accessibility on and waits until its first window shows."""
        full_env = {**os.environ, **QT_ACCESSIBILITY_ENV, **(env or {})}
        log_path = log_path or os.path.join(cwd or os.getcwd(), "app.log")
        log = open(log_path, "ab")
        process = subprocess.Popen(argv, env=full_env, cwd=cwd, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True)
        desktop = _atspi().Registry.getDesktop(0)

        def registered():
            if process.poll() is not None:
                raise DriverError("%s ended with %s; see %s" % (argv[0], process.returncode, log_path))
            for i in range(desktop.childCount):
                acc = desktop.getChildAtIndex(i)
                try:
                    if acc is not None and acc.get_process_id() == process.pid and any(
                            _showing(acc.getChildAtIndex(j)) for j in range(acc.childCount)):
                        return acc
                except Exception:
                    continue
            return None

        try:
            accessible = wait_until(registered, timeout, "%s on the accessibility bus" % argv[0], 0.1)
        except DriverError as error:
            # A program that ended is reported as such, not as a time-out.
            if isinstance(getattr(error, "args", [None])[0], str) and process.poll() is None:
                os.killpg(process.pid, signal.SIGKILL)
            raise
        return cls(process, accessible, log_path)

    def find_all(self, role=None, name=None, root=None, showing=True):
        found = []
        for acc, acc_role in _walk(root if root is not None else self.accessible):
            if role is not None and acc_role != role:
                continue
            try:
                if not _matches(name, acc.name):
                    continue
            except Exception:
                continue
            if showing and not _showing(acc):
                continue
            found.append(acc)
        return found

    def find(self, role=None, name=None, root=None, timeout=10.0, showing=True):
        """The first control of that role and name; waits for it to appear."""
        def first():
            if self.process.poll() is not None:
                raise DriverError("the program ended with %s; see %s" % (self.process.returncode, self.log_path))
            hits = self.find_all(role, name, root, showing)
            return hits[0] if hits else None
        try:
            return wait_until(first, timeout, "%s %r" % (role, name))
        except DriverError:
            seen = sorted({acc.name for acc in self.find_all(role, None, root, showing)})
            raise DriverError("no %s named %r; the %s shown are %r" % (role, name, role, seen))

    def wait_gone(self, role, name, timeout=10.0):
        wait_until(lambda: not self.find_all(role, name), timeout, "%s %r to close" % (role, name))

    def wait_for_exit(self, timeout=10.0):
        return wait_until(lambda: self.process.poll() is not None and (self.process.returncode,), timeout,
                          "the program to end")[0]

    def stop(self):
        """Ends the program if it is still running (its whole process group)."""
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()


# ------------------------------------------------------------------ reading
def text(acc):
    """The text of an edit or label (its accessible name when it has no text)."""
    try:
        acc.clear_cache()
    except Exception:
        pass
    try:
        return acc.queryText().getText(0, -1)
    except NotImplementedError:
        return acc.name


def enabled(acc):
    return acc.getState().contains(_atspi().STATE_ENABLED)


def checked(acc):
    return acc.getState().contains(_atspi().STATE_CHECKED)


def selected(acc):
    return acc.getState().contains(_atspi().STATE_SELECTED)


def description(acc):
    return acc.description


def alert_text(box):
    """All label texts of a message box, joined by line breaks."""
    labels = [text(a) for a, role in _walk(box) if role == "label"]
    return "\n".join(t for t in labels if t)


def extents(acc):
    e = acc.queryComponent().getExtents(_atspi().DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


# ------------------------------------------------------------------- acting
def _xdotool(*args):
    result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise DriverError("xdotool %s: %s" % (" ".join(map(str, args)), result.stderr.strip()))
    return result.stdout


def click_at(x, y, button=1):
    _xdotool("mousemove", int(x), int(y))
    time.sleep(0.05)
    _xdotool("click", button)
    time.sleep(0.05)


def double_click(acc):
    """Two clicks of the left button in the middle of the control, as a double-click."""
    x, y, w, h = extents(acc)
    _xdotool("mousemove", int(x + w / 2), int(y + h / 2))
    time.sleep(0.05)
    _xdotool("click", "--repeat", 2, "--delay", 80, 1)
    time.sleep(0.05)


def click(acc, dx=None, dy=None):
    """A real pointer click in the middle of the control (or at dx, dy inside it)."""
    if not _showing(acc):
        raise DriverError("%s %r is not on the screen" % (acc.getRoleName(), acc.name))
    x, y, w, h = extents(acc)
    click_at(x + (w // 2 if dx is None else dx), y + (h // 2 if dy is None else dy))


def drag_along(points, pause=0.06, before_release=None):
    """Presses the left button at the first point, moves through the others as a user's hand
    would (one motion event per point) and releases at the last; before_release() runs while
    the button is still down (for a screenshot of the drag)."""
    x, y = points[0]
    _xdotool("mousemove", int(x), int(y))
    time.sleep(pause)
    _xdotool("mousedown", 1)
    try:
        for x, y in points[1:]:
            time.sleep(pause)
            _xdotool("mousemove", int(x), int(y))
        time.sleep(pause * 4)
        if before_release is not None:
            before_release()
    finally:
        _xdotool("mouseup", 1)
    time.sleep(pause)


def path_between(start, end, steps=8, first_step=12):
    """Points from start to end: a first short move (past any drag threshold), then even steps."""
    (x0, y0), (x1, y1) = start, end
    points = [(x0, y0), (x0 + first_step, y0 + first_step)]
    points += [(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps) for i in range(1, steps + 1)]
    return points


def move_windows(app, x, y):
    """Moves the program's visible top-level windows (there is no window manager to place
    them)."""
    pid = app.process.pid
    ids = wait_until(lambda: _xdotool("search", "--onlyvisible", "--pid", pid).split(), 10,
                     "the windows of process %d" % pid)
    for window in ids:
        _xdotool("windowmove", window, int(x), int(y))
    time.sleep(0.2)


def click_with(modifier, acc):
    """A click with a modifier key held ("ctrl", "shift")."""
    _xdotool("keydown", modifier)
    try:
        click(acc)
    finally:
        _xdotool("keyup", modifier)


def key(*names):
    """Keys by xdotool name: "Return", "ctrl+a", "Escape"."""
    for name in names:
        _xdotool("key", "--clearmodifiers", name)
        time.sleep(0.03)


def type_text(acc, value, replace=True):
    """Clicks into the edit and types the text as keystrokes."""
    click(acc)
    if replace:
        key("ctrl+a", "BackSpace")
    _xdotool("type", "--delay", 20, value)


# ---------------------------------------------------------------- pictures
def screenshot(path, acc=None):
    """A PNG of the screen, or of the control's rectangle."""
    shot = ["import", "-window", "root"]
    if acc is not None:
        x, y, w, h = extents(acc)
        shot += ["-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage"]
    subprocess.run(shot + [path], check=True, timeout=30)
    return path


# Steps both programs' walks take.

def press(app, name, root=None):
    click(app.find("push button", name, root=root))


def answer_alert(app, expected_text, button, timeout=30):
    """The message box that opens: its text must hold expected_text; the button answers it."""
    box = app.find("alert", timeout=timeout)
    message = wait_until(lambda: alert_text(box), 5, "the message text")
    if expected_text not in message:
        raise DriverError("expected %r in the message, it says %r" % (expected_text, message))
    press(app, button, root=box)
    return message


def choose_path(app, dialog_name, path, timeout=15):
    """Qt's own file dialog: type the path into its file name field and confirm."""
    dialog = app.find("dialog", dialog_name, timeout=timeout)
    type_text(app.find("text", "File name:", root=dialog), path)
    key("Return")
    app.wait_gone("dialog", dialog_name)


def start_window_manager(work):
    """openbox when it is installed (windows are placed and focus comes back as on a desktop),
    once it manages the screen; None without it."""
    if shutil.which("openbox") is None:
        return None
    log = open(os.path.join(work, "openbox.log"), "ab")
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=log, stderr=subprocess.STDOUT,
                          stdin=subprocess.DEVNULL, start_new_session=True)
    if shutil.which("xprop") is None:
        time.sleep(0.5)
    else:
        wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True,
            timeout=30).stdout, 20, "openbox to manage the screen", 0.1)
    return wm


def stop_window_manager(wm):
    if wm is None:
        return
    wm.terminate()
    try:
        wm.wait(5)
    except subprocess.TimeoutExpired:
        wm.kill()
        wm.wait()


def run_walk(walk, args, prefix, logs=("quillet.log",)):
    """Runs walk(args, work) in a fresh work folder under the window manager; returns the exit
    code: 0, or 1 after printing the failure and the end of each program log in the folder."""
    work = tempfile.mkdtemp(prefix=prefix)
    wm = None
    try:
        wm = start_window_manager(work)
        walk(args, work)
    except DriverError as error:
        print("FAILED: %s" % error)
        for log in logs:
            path = os.path.join(work, log)
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    print("--- %s\n%s" % (log, f.read()[-4000:]))
        return 1
    finally:
        stop_window_manager(wm)
        shutil.rmtree(work, ignore_errors=True)
    return 0


def walk_main(walk, prefix, tools=(), cli=True, language=False, add_arguments=None, check=None,
              logs=("quillet.log",)):
    """The command line the walks share: --quillet (with --cli, --language when asked), --shots
    and what add_arguments(parser) adds; then the tools the walk needs besides the driver's own,
    as (command, package) pairs, and what check(args) finds missing. Returns 77 (the test is
    skipped) when something is missing, else run_walk's code."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--quillet", required=True)
    if cli:
        parser.add_argument("--cli", required=True)
    parser.add_argument("--shots")
    if language:
        parser.add_argument("--language", default="E", choices=["E", "G"])
    if add_arguments:
        add_arguments(parser)
    args = parser.parse_args()
    args.quillet = os.path.abspath(args.quillet)
    if cli:
        args.cli = os.path.abspath(args.cli)
    missing = missing_tools()
    for tool, package in tools:
        if shutil.which(tool) is None:
            missing.append("%s (%s)" % (tool, package))
    if check:
        missing += check(args)
    if missing:
        print("SKIPPED: the end-to-end test needs: " + ", ".join(missing))
        return 77
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    return run_walk(walk, args, prefix, logs)
