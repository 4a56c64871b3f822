"""A plain desktop for the benchmarks that run the real program: a fresh home and XDG folders,
an Xvfb of its own (it names its display through -displayfd) and openbox on a session bus of
its own, without the accessibility bus, so that Qt's accessibility bridge stays off as on most
desktops. For the scripts in bench/ that start Quillet and read its timing trace."""
import os
import signal
import subprocess
import sys
import time


def fresh_environment(work):
    """This process's environment without display, session bus, accessibility and XDG
    settings, with a new home and XDG folders below work."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY", "AT_SPI",
                                "DBUS_SESSION", "XDG_", "DISPLAY"))}
    env["HOME"] = os.path.join(work, "home")
    for name, sub in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                      ("XDG_CACHE_HOME", "cache"), ("XDG_STATE_HOME", "state"),
                      ("XDG_RUNTIME_DIR", "run")):
        env[name] = os.path.join(work, sub)
        os.makedirs(env[name], mode=0o700)
    os.makedirs(env["HOME"])
    return env


def start(env, screen, wm_log, who):
    """Starts Xvfb with a screen of that size ("1920x1080x24") and openbox, sets DISPLAY and
    QT_QPA_PLATFORM in env, and returns the processes for stop()."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):  # the number may come in pieces
        chunk = os.read(read_end, 64)
        if not chunk:
            sys.exit("%s: Xvfb did not report its display" % who)
        number += chunk
    os.close(read_end)
    env["DISPLAY"] = ":" + number.decode().strip()
    env["QT_QPA_PLATFORM"] = "xcb"
    wm = subprocess.Popen(["dbus-run-session", "--", "openbox"], env=env, stdout=wm_log,
                          stderr=subprocess.STDOUT, start_new_session=True)
    end = time.monotonic() + 20
    while "window id" not in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                            env=env, capture_output=True, text=True).stdout:
        if time.monotonic() > end:
            stop([wm, xvfb])
            sys.exit("%s: openbox did not start" % who)
        time.sleep(0.05)
    return [xvfb, wm]


def stop(processes):
    """Ends the processes (each with the group it started), the last started first."""
    for p in reversed(processes):
        try:
            os.killpg(p.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        p.wait()
