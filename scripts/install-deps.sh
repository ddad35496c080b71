#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# skipping what is already present. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
    qt6-base-dev qt6-qpa-plugins libgtest-dev libgmock-dev libbenchmark-dev
    xvfb openbox trayer xdotool xclip wmctrl x11-utils x11-xkb-utils
    imagemagick fonts-liberation2 fonts-dejavu-core xauth qt6-translations-l10n
    dbus-daemon dbus-bin weston qt6-wayland xdg-desktop-portal
    libxcb1-dev libxcb-xtest0-dev libxcb-keysyms1-dev libxcb-xinput-dev x11proto-dev zenity xterm
    scdoc dpkg-dev lintian desktop-file-utils appstream debootstrap
    gettext locales
    parcellite
    hunspell-ru
    at-spi2-core gir1.2-atspi-2.0 python3-gi
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The filter's tests speak Russian to it, and its messages come only under a locale that exists.
locales=(ru_RU.UTF-8 ru_UA.UTF-8)
generate=0
for l in "${locales[@]}"; do
    locale -a | grep -qix "${l%.UTF-8}.utf8" && continue
    grep -qx "$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    generate=1
done
[ $generate -eq 0 ] || "${sudo[@]}" locale-gen
