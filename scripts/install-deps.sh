#!/usr/bin/env bash
# Installs what Zorel needs to build, test and run, from Debian's packages, when missing.
# Runs as root (CI) or through sudo. On macOS see the README (Homebrew).
set -euo pipefail

if ! command -v apt-get >/dev/null 2>&1; then
    echo "No apt-get here: install the dependencies listed in the README by hand." >&2
    exit 0
fi

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
    qcoro-qt6-dev
    libcmark-gfm-dev libcmark-gfm-extensions-dev libgumbo-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-inter
    xvfb xdotool imagemagick
)
# Node.js and npm (for test data packages) may come from elsewhere with npm bundled; take
# Debian's only when the commands are missing.
if ! command -v npm >/dev/null 2>&1; then
    packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
