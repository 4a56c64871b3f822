#!/bin/sh
# Runs an end-to-end test script on its own virtual X server and session bus. Skips (exit 77)
# with the reason when a tool is missing.
#   run_e2e.sh SCRIPT.py [ARGS...]
missing=""
for tool in xvfb-run dbus-run-session xdotool; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
[ -x /usr/bin/python3 ] || missing="$missing /usr/bin/python3"
[ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi2-core"
if [ -n "$missing" ]; then
  echo "SKIPPED: the end-to-end test needs:$missing"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" dbus-run-session -- /usr/bin/python3 "$@"
