#!/usr/bin/env bash
# Installs the Debian packages OrvelFont needs to build, run and test.
# Runs apt-get only when something is missing; uses sudo when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format git python3
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev libegl-dev libxkbcommon-dev
  libfontconfig-dev libfreetype-dev libharfbuzz-dev libicu-dev libgif-dev libbrotli-dev
  libbenchmark-dev zlib1g-dev libxcb1-dev
  fontconfig fonts-dejavu-core fonts-noto-cjk fonts-nanum gsfonts fonts-urw-base35
  fonts-inter-variable fonts-dejavu-web fonts-noto-color-emoji
  xvfb xauth imagemagick dbus-x11 dbus-daemon xdotool qt6-gtk-platformtheme
  at-spi2-core python3-pyatspi
  openssl
  librsvg2-bin desktop-file-utils shared-mime-info appstream dpkg-dev file lintian
  pkexec
  poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
