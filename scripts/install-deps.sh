#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and only those that
# are missing. Safe to run again and again: it asks apt only when something is absent.
set -euo pipefail

# Every package the build needs is here; ./test also uses clang (the fuzzing build, whose
# libFuzzer runtime is libclang-rt-dev) and clang-format (the layout check).
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev clang-format
  qt6-base-dev libgl-dev
  libjpeg-dev libpng-dev libdeflate-dev libtiff-dev libgif-dev libmagickcore-6.q16-dev zlib1g-dev
  libexif-dev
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
# As root apt-get runs directly; otherwise through sudo, which drops the environment, so the
# non-interactive front end is handed over with env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: these packages are missing and sudo is not installed: ${missing[*]}" >&2
    echo "install-deps: install them as root (apt-get install ${missing[*]}) and run again" >&2
    exit 1
  fi
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
