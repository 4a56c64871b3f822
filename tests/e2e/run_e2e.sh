#!/bin/sh
# Runs an end-to-end test script on its own virtual X server and session bus. Skips (exit 77)
# with the reason when a tool is missing.
#   run_e2e.sh SCRIPT.py [ARGS...]
# The X server picks a free display itself (-displayfd): "xvfb-run -a" guesses one, and two
# runs at the same moment can guess the same. -noreset: without it the server resets when its
# last client leaves (the accessibility bus launcher connects and leaves at start), and a program
# connecting at that moment is refused.
missing=""
for tool in Xvfb dbus-run-session xdotool; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
[ -x /usr/bin/python3 ] || missing="$missing /usr/bin/python3"
[ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi2-core"
if [ -n "$missing" ]; then
  echo "SKIPPED: the end-to-end test needs:$missing"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/e2e-display-XXXXXX") || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
stop_xvfb() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap stop_xvfb EXIT
trap 'exit 143' TERM INT
tries=0
until [ -s "$work/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "FAILED: Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
  fi
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$work/display")" dbus-run-session -- /usr/bin/python3 "$@"
