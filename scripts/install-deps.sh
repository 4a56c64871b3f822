#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and only those that
# are missing. Safe to run again and again: it asks apt only when something is absent.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  qt6-base-dev libgl-dev
  libjpeg-dev libpng-dev libtiff-dev libgif-dev libmagickcore-6.q16-dev zlib1g-dev
  libfontconfig-dev libfreetype-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)
# Later parts of the project append what their own tests need here.
if [[ -f "$(dirname "$0")/extra-packages.txt" ]]; then
  while read -r pkg; do
    [[ -n "$pkg" && "$pkg" != \#* ]] && packages+=("$pkg")
  done < "$(dirname "$0")/extra-packages.txt"
fi

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
