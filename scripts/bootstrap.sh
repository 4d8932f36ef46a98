#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and benchmarks with.
# Idempotent: does nothing when all of them are already there.
set -euo pipefail

PACKAGES=(
    g++ cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libpugixml-dev libxlsxwriter-dev
    libzip-dev zipcmp zipmerge ziptool
    gettext desktop-file-utils shared-mime-info
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-l10n-tools qt6-image-formats-plugins qt6-translations-l10n
    adwaita-icon-theme
    poppler-utils clang libclang-rt-14-dev
    locales ccache fonts-liberation
    dpkg-dev appstream lintian man-db bash-completion xdg-utils xvfb xauth xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    echo "bootstrap: installing ${missing[*]}"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The regional-settings tests switch between these locales.
if command -v locale >/dev/null && [ -f /etc/locale.gen ]; then
    need_gen=0
    for l in en_US.UTF-8 de_DE.UTF-8 fr_FR.UTF-8 en_GB.UTF-8; do
        if ! locale -a 2>/dev/null | grep -qi "^${l%%.*}\.utf-\?8$"; then
            sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
            need_gen=1
        fi
    done
    if [ "$need_gen" -eq 1 ]; then locale-gen >/dev/null; fi
fi
