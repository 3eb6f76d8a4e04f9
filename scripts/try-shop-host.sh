#!/usr/bin/env bash
# A shop host on this machine for trying the application: a private MariaDB, Apache with
# mod_php and an FTP server (pyftpdlib), all on 127.0.0.1, in a folder of their own. Prints the
# values to enter in Tools > Server connections, then runs until Ctrl-C, when it stops the
# three servers it started (by their own process ids) and leaves the folder for a later look.
# Usage: try-shop-host.sh [folder]   (default: a new folder under /tmp)
set -euo pipefail

bash "$(dirname "$0")/install-deps.sh" build test

dir=$(realpath -m "${1:-$(mktemp -d /tmp/tessaline-host.XXXXXX)}")
mkdir -p "$dir/www/shop" "$dir/run" "$dir/db"
free_port() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
wait_port() {
    for _ in $(seq 1 150); do
        /usr/bin/python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $1), 1)" 2>/dev/null && return 0
        sleep 0.2
    done
    echo "no server answers on port $1" >&2
    return 1
}
user=$(id -un)
sql_port=$(free_port)
http_port=$(free_port)
ftp_port=$(free_port)
ftp_password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
sql_password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
pids=()
stop() {
    [ -f "$dir/run/httpd.pid" ] && apache2 -f "$dir/httpd.conf" -k stop 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    echo "Stopped. The host's files stay in $dir"
}
trap stop EXIT
trap 'exit 130' INT TERM

# MariaDB on its own port, with a database and user for the shop.
if [ ! -d "$dir/db/mysql" ]; then
    mariadb-install-db --no-defaults --datadir="$dir/db" --auth-root-authentication-method=normal \
        --skip-test-db --user="$user" >"$dir/run/db-install.log"
fi
mariadbd --no-defaults --datadir="$dir/db" --socket="$dir/run/my.sock" --bind-address=127.0.0.1 \
    --port="$sql_port" --user="$user" --pid-file="$dir/run/my.pid" >"$dir/run/db.log" 2>&1 &
pids+=($!)
wait_port "$sql_port"
mariadb --no-defaults -S "$dir/run/my.sock" -u root <<SQL
CREATE DATABASE IF NOT EXISTS shop;
CREATE USER IF NOT EXISTS 'shop'@'%' IDENTIFIED BY '$sql_password';
ALTER USER 'shop'@'%' IDENTIFIED BY '$sql_password';
GRANT ALL ON shop.* TO 'shop'@'%';
SQL

# FTP onto the folder Apache serves. On a real host PHP runs as the FTP account: as root here,
# Apache serves as www-data, so the FTP server runs as www-data too and the shop's files
# (its configuration included) belong to the user that runs its PHP.
run_as=""
ftp_as=()
if [ "$(id -u)" -eq 0 ]; then
    run_as=$'User www-data\nGroup www-data'
    ftp_as=(setpriv --reuid=www-data --regid=www-data --init-groups)
    chmod 755 "$dir"
    chown -R www-data:www-data "$dir/www"
fi
"${ftp_as[@]}" /usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$ftp_port" -d "$dir/www" -u shop -P "$ftp_password" -w \
    >"$dir/run/ftp.log" 2>&1 &
pids+=($!)
wait_port "$ftp_port"

# Apache with mod_php, reading the shop's .htaccess files.
cat >"$dir/httpd.conf" <<CONF
ServerRoot /etc/apache2
ServerName 127.0.0.1
Listen 127.0.0.1:$http_port
PidFile $dir/run/httpd.pid
ErrorLog $dir/run/error.log
DefaultRuntimeDir $dir/run
LoadModule mpm_prefork_module /usr/lib/apache2/modules/mod_mpm_prefork.so
LoadModule authz_core_module /usr/lib/apache2/modules/mod_authz_core.so
LoadModule dir_module /usr/lib/apache2/modules/mod_dir.so
LoadModule mime_module /usr/lib/apache2/modules/mod_mime.so
LoadModule rewrite_module /usr/lib/apache2/modules/mod_rewrite.so
LoadModule php_module $(ls /usr/lib/apache2/modules/libphp*.so | head -n 1)
TypesConfig /etc/mime.types
DocumentRoot $dir/www
<Directory $dir/www>
  AllowOverride All
  Require all granted
</Directory>
<FilesMatch "\.php$">
  SetHandler application/x-httpd-php
</FilesMatch>
# As a host's own configuration does: no .htaccess or .htpasswd served, no TRACE echoed.
<FilesMatch "^\.ht">
  Require all denied
</FilesMatch>
TraceEnable Off
$run_as
CONF
apache2 -f "$dir/httpd.conf" -k start
wait_port "$http_port"

cat <<TEXT

A shop host runs on this machine. In Tools > Server connections, add:
  Shop address      http://127.0.0.1:$http_port/shop/
  FTP               host 127.0.0.1, port $ftp_port, user shop, password $ftp_password, folder shop
  Database          host 127.0.0.1, port $sql_port, name shop, user shop, password $sql_password
The storefront will be at http://127.0.0.1:$http_port/shop/shop_index.php
Files and logs: $dir   (Ctrl-C stops the servers)
TEXT
while true; do
    sleep 3600 &
    pids+=($!)
    wait $!
done
