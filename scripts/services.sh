# Test servers on loopback, sourced by scripts/test. qv_services_start exports
# what the tests need to find them; qv_services_stop ends what it started.
# Each run gets its own ports, folders and configuration, so runs side by side
# and the system's own servers (running or not) do not matter.

qv_free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "no free port found" >&2
  return 1
}

qv_wait_port() { # port seconds
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Where Debian's packages keep the server's own files, read only.
QV_FB_LIB=/usr/lib/x86_64-linux-gnu/firebird/3.0

# The private root (FIREBIRD) holds everything the server and the embedded
# engine look up there: the configuration, a user database of its own, the
# INTL module (a real copy: the engine refuses one reached through a link)
# and the message file. No system file is written.
qv_firebird_root() { # root conf port
  local conf=$2
  mkdir -p "$conf/intl"
  cp "$QV_FB_LIB/intl/libfbintl.so" "$conf/intl/libfbintl.so"
  cp /etc/firebird/3.0/fbintl.conf "$conf/intl/fbintl.conf"
  cp /etc/firebird/3.0/plugins.conf "$conf/plugins.conf"
  ln -sf "$QV_FB_LIB/firebird.msg" "$conf/firebird.msg"
  cat >"$conf/firebird.conf" <<CONF
RemoteServicePort = $3
RemoteBindAddress = 127.0.0.1
ServerMode = Super
IpcName = qvtest_fb_$3
SecurityDatabase = $conf/security3.fdb
CONF
  : >"$conf/databases.conf"
}

# A fresh user database holding only SYSDBA with the test password, made by
# the embedded engine with the private root and lock folder.
qv_firebird_users() { # root conf
  local root=$1 conf=$2
  if ! printf "create database '%s' user SYSDBA;\ncreate user SYSDBA password '%s' using plugin Srp;\ncommit;\n" \
    "$conf/security3.fdb" "$QV_TEST_FB_PASSWORD" |
    FIREBIRD="$conf" FIREBIRD_LOCK="$root/lock" isql-fb -q -bail -user SYSDBA \
      >"$root/isql.log" 2>&1; then
    echo "Firebird test server: cannot make its user database:" >&2
    cat "$root/isql.log" >&2
    return 1
  fi
}

# With "without-intl", a second server whose root lacks the INTL module, so
# that a WIN1252 database is reached through a server without that character
# set, as on a badly installed practice server.
qv_firebird_start() { # [without-intl]
  local variant=${1:-}
  local root=$QV_SERVICES_DIR/firebird${variant:+-$variant}
  local conf=$root/conf
  mkdir -p "$conf" "$root/lock" "$root/data"
  chmod 777 "$root/data"
  local port
  port=$(qv_free_port) || return 1
  qv_firebird_root "$root" "$conf" "$port"
  if [ "$variant" = without-intl ]; then
    rm -rf "$conf/intl"
  fi
  qv_firebird_users "$root" "$conf" || return 1
  FIREBIRD="$conf" FIREBIRD_LOCK="$root/lock" /usr/sbin/firebird >"$root/server.log" 2>&1 &
  local pid=$!
  if ! qv_wait_port "$port" 30; then
    echo "Firebird test server did not start:" >&2
    cat "$root/server.log" >&2
    return 1
  fi
  if [ "$variant" = without-intl ]; then
    QV_FB_NOINTL_PID=$pid
    export QV_TEST_FB_NOINTL_SERVER="127.0.0.1/$port"
    export QV_TEST_FB_NOINTL_DIR="$root/data"
  else
    QV_FB_PID=$pid
    export QV_TEST_FB_SERVER="127.0.0.1/$port"
    export QV_TEST_FB_DIR="$root/data"
  fi
}

qv_mariadb_start() {
  local root=$QV_SERVICES_DIR/mariadb
  mkdir -p "$root"
  local port
  port=$(qv_free_port)
  if ! mariadb-install-db --no-defaults --datadir="$root/data" --user="$(id -un)" \
    --auth-root-authentication-method=socket --skip-test-db >"$root/install.log" 2>&1; then
    echo "mariadb-install-db failed:" >&2
    cat "$root/install.log" >&2
    return 1
  fi
  /usr/sbin/mariadbd --no-defaults --datadir="$root/data" --socket="$root/sock" --port="$port" \
    --bind-address=127.0.0.1 --user="$(id -un)" --pid-file="$root/pid" \
    --log-error="$root/error.log" --skip-name-resolve >/dev/null 2>&1 &
  QV_MARIADB_PID=$!
  if ! qv_wait_port "$port" 60; then
    echo "MariaDB test server did not start:" >&2
    cat "$root/error.log" >&2
    return 1
  fi
  mariadb --no-defaults -S "$root/sock" -u root <<SQL
create user '$QV_TEST_MYSQL_USER'@'127.0.0.1' identified by '$QV_TEST_MYSQL_PASSWORD';
grant all on *.* to '$QV_TEST_MYSQL_USER'@'127.0.0.1';
SQL
  export QV_TEST_MYSQL_HOST=127.0.0.1
  export QV_TEST_MYSQL_PORT=$port
}

qv_services_start() {
  # Exported: scripts run from here see the servers are up (scripts/test).
  QV_SERVICES_DIR=$(mktemp -d "${TMPDIR:-/tmp}/qv-services.XXXXXX")
  export QV_SERVICES_DIR
  export QV_TEST_FB_USER=SYSDBA
  export QV_TEST_FB_PASSWORD=quillbore
  export QV_TEST_MYSQL_USER=qvtest
  export QV_TEST_MYSQL_PASSWORD=qvtest-pw
  qv_firebird_start
  qv_firebird_start without-intl
  qv_mariadb_start
  echo "Test servers: Firebird $QV_TEST_FB_SERVER (without INTL: $QV_TEST_FB_NOINTL_SERVER), MariaDB $QV_TEST_MYSQL_HOST:$QV_TEST_MYSQL_PORT"
}

qv_services_stop() {
  local pid
  for pid in ${QV_MARIADB_PID:-} ${QV_FB_PID:-} ${QV_FB_NOINTL_PID:-}; do
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -9 "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  QV_MARIADB_PID=
  QV_FB_PID=
  QV_FB_NOINTL_PID=
  if [ -n "${QV_SERVICES_DIR:-}" ] && [ -d "$QV_SERVICES_DIR" ]; then
    rm -rf "$QV_SERVICES_DIR"
  fi
  QV_SERVICES_DIR=
}
