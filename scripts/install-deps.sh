#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the application need.
# Idempotent and quiet: apt runs only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git fonts-dejavu-core
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-svg-dev qcoro-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev libwebp-dev zlib1g-dev poppler-utils
  libx11-dev libxcb1-dev libxcb-shm0-dev libxcb-composite0-dev libxcb-xfixes0-dev
  libxcb-randr0-dev libxcb-keysyms1-dev libxcb-ewmh-dev libxcb-icccm4-dev libxcb-xkb-dev libcanberra-dev
  libtesseract-dev tesseract-ocr-eng tesseract-ocr-spa tesseract-ocr-chi-sim tesseract-ocr-jpn
  tesseract-ocr-kor fonts-wqy-microhei fonts-noto-cjk
  xvfb xauth x11-utils x11-xserver-utils x11-apps xcompmgr xdotool xclip imagemagick
  openbox trayer dunst dbus-daemon dbus-bin dbus-x11 xterm at-spi2-core
  util-linux  # setpriv: run as root, the tests of what a file's mode refuses run as an ordinary user
)

# npm only fetches pinned packages (scripts/fetch-*.sh); any node install that brings npm will do.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

bash "$(dirname "$0")/fetch-symbols.sh"
bash "$(dirname "$0")/fetch-ocr-deps.sh"
