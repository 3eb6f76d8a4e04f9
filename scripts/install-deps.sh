#!/usr/bin/env bash
# Installs the Debian packages the build (and optionally the tests) need.
# Usage: install-deps.sh build [test]
set -euo pipefail

pkgs=(build-essential cmake ninja-build ccache lld pkg-config
      qtbase5-dev qttools5-dev qttools5-dev-tools libqt5sql5-sqlite libqt5svg5-dev libicu-dev
      libquazip1-qt5-dev libcurl4-openssl-dev libssl-dev qtkeychain-qt5-dev libsqlite3-dev fonts-open-sans adwaita-icon-theme
      iso-codes unicode-cldr-core libphp-phpmailer famfamfam-flag-png libsm-dev libxcb1-dev)
for want in "$@"; do
    case "$want" in
        test) pkgs+=(php-cli php-mysql sqlite3 mariadb-server python3-pyftpdlib apache2 libapache2-mod-php
                     python3-aiosmtpd xvfb x11-utils x11-apps xdotool imagemagick) ;;
    esac
done

# The CMake that the build names in cmake_minimum_required (Debian 12 ships 3.25): the one on
# PATH, which may not be Debian's, is refused when older.
cmake_needed() {
    sed -n 's/^cmake_minimum_required(VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt"
}
check_cmake() {
    local needed found
    needed=$(cmake_needed)
    found=$(cmake --version 2>/dev/null | sed -n 's/^cmake version \([0-9.]*\).*/\1/p')
    if [ -z "$needed" ]; then
        echo "install-deps.sh: no cmake_minimum_required(VERSION ...) in CMakeLists.txt" >&2
        exit 1
    fi
    if [ -z "$found" ] || [ "$(printf '%s\n%s\n' "$needed" "$found" | sort -V | head -n 1)" != "$needed" ]; then
        echo "install-deps.sh: the build needs CMake $needed or newer; $(command -v cmake || echo cmake) is ${found:-missing}" >&2
        exit 1
    fi
}

missing=()
for p in "${pkgs[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    check_cmake
    exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
else
    SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
check_cmake
