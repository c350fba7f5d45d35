#!/usr/bin/env bash
# Installs every Debian package Kestrow needs to build, test and run.
# Idempotent: packages already present are left alone, so a second run is quick.
# Packages named as arguments are installed too (`make fuzz` asks for clang).
set -euo pipefail

packages=(
  build-essential cmake make ccache pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5webkit5-dev libqt5svg5-dev libxcb1-dev
  libhunspell-dev hunspell-en-us hunspell-en-gb
  libgumbo-dev
  libcifpp-data
  gemmi
  texlive-base texlive-binaries dvipng
  xvfb xauth
  poppler-utils imagemagick
  jmol default-jre-headless
  cif-linguist
  fonts-dejavu-core fonts-urw-base35
  fonts-liberation2 unrtf libxml2-utils python3-html5lib
  qt5-image-formats-plugins
  hyphen-en-us nodejs python3-html5lib
  adwaita-icon-theme
  opensp ghostscript
  python-is-python3
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
