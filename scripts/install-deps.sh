#!/usr/bin/env bash
# Installs the Debian packages the build (and optionally the tests) need.
# Usage: install-deps.sh build [test]
set -euo pipefail

pkgs=(build-essential cmake ninja-build ccache lld pkg-config
      qtbase5-dev qttools5-dev qttools5-dev-tools libqt5sql5-sqlite libqt5svg5-dev
      libquazip1-qt5-dev libcurl4-openssl-dev libssl-dev qtkeychain-qt5-dev libsqlite3-dev fonts-open-sans adwaita-icon-theme
      iso-codes unicode-cldr-core libphp-phpmailer famfamfam-flag-png libsm-dev)
for want in "$@"; do
    case "$want" in
        test) pkgs+=(php-cli php-mysql sqlite3 mariadb-server python3-pyftpdlib apache2 libapache2-mod-php
                     python3-aiosmtpd xvfb x11-utils x11-apps xdotool) ;;
    esac
done

missing=()
for p in "${pkgs[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
else
    SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
