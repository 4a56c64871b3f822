#!/bin/sh
# Runs an end-to-end test script on its own virtual X server and session bus. Skips (exit 77)
# with the reason when a tool is missing.
#   run_e2e.sh SCRIPT.py [ARGS...]
# The X server picks a free display itself and is waited for (tests/support/with-xvfb.sh).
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

exec "$(dirname "$0")/../support/with-xvfb.sh" dbus-run-session -- /usr/bin/python3 "$@"
