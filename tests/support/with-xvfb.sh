#!/bin/sh
# Runs a command on a virtual X server of its own and returns the command's exit code; the
# server ends with the command. DISPLAY names the server while the command runs.
#   with-xvfb.sh COMMAND [ARGS...]
# The server picks a free display itself and writes its number once it accepts connections
# (-displayfd): a number guessed from a process id or by "xvfb-run -a" can be one that another
# run or another user's server holds at that moment, and a probe such as xdpyinfo then finds
# that other server. -noreset: without it the server resets when its last client leaves (a
# probe, the accessibility bus launcher at start), and a program connecting at that moment is
# refused. XVFB_SCREEN sets the screen (1280x1024x24 unless given). The server's own messages
# go to standard error only when it fails to start, so the command's output stays its own.
if [ $# -eq 0 ]; then
  echo "usage: with-xvfb.sh COMMAND [ARGS...]" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-xvfb.sh: Xvfb is missing" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/xvfb-display-XXXXXX") || exit 1
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
stop_xvfb() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap stop_xvfb EXIT
trap 'exit 143' TERM INT HUP

# The number arrives with its newline when the server is ready; a server that exits first
# failed (no free display, no permission), and one that never answers is given up on.
tries=0
until grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; do
  tries=$((tries + 1))
  if [ "$tries" -gt 600 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "with-xvfb.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
"$@"
code=$?
exit "$code"
