#!/usr/bin/env bash
# Builds the Debian package from a finished build tree, unpacks it into a scratch root without
# installing it, and checks what a user gets: the programs, their data found relative to the
# installed executables, the desktop files, icons, manual pages and the package's dependencies.
# Usage: check_package.sh BUILD_FOLDER TEST_DATA_FOLDER
set -uo pipefail
build=$(cd "$1" && pwd)
data=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; status=1; }
status=0

(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log"; echo "FAIL: cpack could not make the package"; exit 1; }
deb=$(ls "$scratch"/out/*.deb 2>/dev/null | head -n 1)
[[ -n "$deb" ]] || { cat "$scratch/cpack.log"; echo "FAIL: no .deb was made"; exit 1; }
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libjpeg62-turbo libpng16-16 libtiff6 libgif7 xdg-utils; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/quillet usr/bin/quillet-cli usr/bin/tessel-cli \
  usr/share/quillet/tips.txt usr/share/quillet/web_template/web_template.htm \
  usr/share/quillet/help/index.htm usr/share/quillet/help/skin_compiler.htm \
  usr/share/tessel/_OrvaneRes.dll usr/share/tessel/Skin-Template/OrvaneResProject.ini \
  usr/share/applications/example.orvane.Quillet.desktop \
  usr/share/applications/example.orvane.Tessel.desktop \
  usr/share/applications/example.orvane.Orvane.desktop \
  usr/share/metainfo/example.orvane.Quillet.metainfo.xml \
  usr/share/mime/packages/example.orvane.Quillet.xml \
  usr/share/icons/hicolor/scalable/apps/quillet.svg \
  usr/share/icons/hicolor/48x48/apps/quillet.png \
  usr/share/icons/hicolor/256x256/apps/orvane.png \
  usr/share/icons/hicolor/32x32/mimetypes/application-x-orvane-show.png \
  usr/share/man/man1/quillet-cli.1 usr/share/man/man1/tessel-cli.1 usr/share/man/man1/orvane.1; do
  [[ -e "$root/$file" ]] || fail "the package lacks /$file"
done
for program in tessel orvane; do
  [[ ! -e "$build/bin/$program" || -x "$root/usr/bin/$program" ]] || fail "the package lacks /usr/bin/$program"
done
# No path into the build tree's data may be compiled into what is installed (sanitizer builds do
# carry the names of generated sources, which is harmless).
if grep -r -l -F -e "$build/share" -e "$build/bin" "$root/usr" >/dev/null 2>&1; then
  fail "installed files name the build tree: $(grep -r -l -F -e "$build/share" -e "$build/bin" "$root/usr" | head -n 3)"
fi

# The installed programs run from the unpacked layout and find their data there.
version=$("$root/usr/bin/quillet-cli" --version 2>&1) || fail "quillet-cli --version: $version"
echo "quillet-cli --version: $version"
grep -q '3\.20' <<<"$version" || fail "quillet-cli --version does not say 3.20"
"$root/usr/bin/tessel-cli" --version >/dev/null 2>&1 || fail "tessel-cli --version failed"
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
"$root/usr/bin/tessel-cli" init "$scratch/skin" >/dev/null 2>&1 || fail "the installed tessel-cli does not find its template"
"$root/usr/bin/tessel-cli" build "$scratch/skin" >/dev/null 2>&1 || fail "the installed tessel-cli cannot build the template"
mkdir -p "$scratch/show"
cp "$data/imaging/quarters.jpg" "$data/imaging/quarters.gif" "$data/imaging/quarters-progressive.jpg" "$scratch/show/"
"$root/usr/bin/quillet-cli" create-show "$scratch/show/show.ini" >/dev/null 2>&1 || fail "quillet-cli create-show failed"
out=$("$root/usr/bin/quillet-cli" webshow "$scratch/show/show.ini" --out "$scratch/web" 2>&1) ||
  fail "the installed quillet-cli cannot export a web show (templates not found?): $out"
[[ -f "$scratch/web/show-index.htm" ]] || fail "the web show has no index page"

# The desktop entries as installed still validate.
if command -v desktop-file-validate >/dev/null; then
  for entry in "$root"/usr/share/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "$(basename "$entry") does not validate"
  done
fi
# Every manual page renders without a warning.
if command -v man >/dev/null; then
  for page in "$root"/usr/share/man/man1/*.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "$(basename "$page"): $warnings"
  done
fi
[[ $status -eq 0 ]] && echo "package checks passed"
exit $status
