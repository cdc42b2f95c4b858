#!/usr/bin/env bash
# Installs the Debian packages Calvetra needs to build, run and test.
# Idempotent: does nothing when every package is already present.
#   install-deps.sh        what the program, its tests, the benchmark and CI need
#   install-deps.sh fuzz   also clang and its libFuzzer runtime (make fuzz)
set -euo pipefail

packages=(
  # the build
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev libxcb1-dev
  # what the program needs at run time beyond the libraries the build brings
  # (the README lists them for a machine that only runs it)
  qt6-translations-l10n gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-dejavu-core fonts-liberation2 xdg-utils
  # the tests (pdftotext, desktop-file-validate), the benchmark's X display,
  # and xvfb-run, which make run offers where there is no display
  poppler-utils desktop-file-utils xvfb xauth
)
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi

# One query for all: a package never installed is not listed at all.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  sed -n 's/ install ok installed$//p' || true)
missing=()
for p in "${packages[@]}"; do
  if ! grep -qx -- "$p" <<<"$installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
