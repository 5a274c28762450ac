#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need,
# skipping those already present, and makes sure the de_DE.UTF-8 locale exists
# (writer tests run under it).
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-datavisualization-dev
  libqcustomplot-dev libqcustomplot2.1-qt6
  libgeographiclib-dev geographiclib-tools
  gpsbabel libxml2-utils
  libftdi1-dev libudev-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsodium-dev
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core xdotool libxcb1-dev openbox
  python3 python3-pandas
  locales
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the de_DE.UTF-8 locale"
  if ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen
fi
