#!/usr/bin/env bash
# The desktop entries, the AppStream metainfo and the MIME package pass their validators.
# Usage: check_desktop_files.sh DIST_FOLDER
set -uo pipefail
dist=$1
status=0
for tool in desktop-file-validate appstreamcli update-mime-database; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
for entry in "$dist"/desktop/*.desktop; do
  if out=$(desktop-file-validate "$entry" 2>&1) && [[ -z "$out" ]]; then
    echo "desktop-file-validate: $(basename "$entry") ok"
  else
    echo "desktop-file-validate: $(basename "$entry"): $out"; status=1
  fi
done
for info in "$dist"/metainfo/*.metainfo.xml; do
  if out=$(appstreamcli validate --no-net "$info" 2>&1); then
    echo "appstreamcli: $(basename "$info"): $(tail -n 1 <<<"$out")"
  else
    echo "appstreamcli: $(basename "$info"): $out"; status=1
  fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/mime/packages"
cp "$dist"/mime/*.xml "$scratch/mime/packages/"
if ! out=$(XDG_DATA_DIRS="$scratch" XDG_DATA_HOME="$scratch" update-mime-database "$scratch/mime" 2>&1) || [[ -n "$out" ]]; then
  echo "update-mime-database: $out"; status=1
else
  echo "update-mime-database: ok"
fi
# Every program a desktop entry starts is one that the build installs.
for entry in "$dist"/desktop/*.desktop; do
  program=$(sed -n 's/^TryExec=//p' "$entry")
  grep -q "\b$program\b" "$dist/../cmake/Install.cmake" || { echo "$entry starts $program, which is not installed"; status=1; }
done
# An entry that opens files hands the file over: the program's own Exec line (the first) takes
# %f or %F, and Tessel opens a folder too ("Open with Tessel" on a project folder).
for entry in "$dist"/desktop/*.desktop; do
  grep -q '^MimeType=' "$entry" || continue
  exec_line=$(grep -m1 '^Exec=' "$entry")
  [[ "$exec_line" =~ %[fF]( |$) ]] || { echo "$(basename "$entry"): $exec_line takes no file"; status=1; }
done
tessel_entry="$dist/desktop/example.orvane.Tessel.desktop"
grep -q '^MimeType=.*inode/directory;' "$tessel_entry" || { echo "$(basename "$tessel_entry") does not open folders"; status=1; }
exit $status
