#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, and those of the
# developer scripts: Xvfb's xvfb-run (with xauth) for scripts/memoire.sh and the
# window pictures, taskset for memoire.sh's core counts. Qt's own translations
# (qt6-translations-l10n) put Qt's standard dialogs and buttons in the interface
# language.
# Idempotent: does nothing (quietly) when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config python3
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-svg-dev
  qt6-translations-l10n
  qt6-image-formats-plugins
  libgl-dev libxkbcommon-dev
  libplist-dev libplist-utils
  libsqlite3-dev
  libicu-dev
  lua5.4
  zip
  lsof
  dbus-daemon
  xvfb xauth util-linux
  libgtest-dev libgmock-dev libbenchmark-dev
  libmsgpack-dev
  fonts-inter fonts-sora
  libtesseract-dev libleptonica-dev tesseract-ocr-eng tesseract-ocr-fra tesseract-ocr-spa
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
