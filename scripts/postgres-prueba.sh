#!/usr/bin/env bash
# Starts a throw-away PostgreSQL server for the tests: a temporary data folder, a free port
# on 127.0.0.1, a login with a random password, run as a non-root user.
#   scripts/postgres-prueba.sh iniciar DIR   -> prints the LIQ_PG_* variables to export
#   scripts/postgres-prueba.sh detener DIR
set -euo pipefail
accion=$1 dir=$2
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n1)
como=()
if [ "$(id -u)" -eq 0 ]; then como=(runuser -u postgres --); fi

case "$accion" in
iniciar)
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
  clave=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  printf '%s\n' "$clave" > "$dir/clave"
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir/clave"
  "${como[@]}" "$bin/initdb" -D "$dir/datos" -U liq_prueba --pwfile="$dir/clave" \
      --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
  puerto=
  for _ in $(seq 50); do
    p=$(( 20000 + RANDOM % 40000 ))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then puerto=$p; break; fi
  done
  [ -n "$puerto" ] || { echo "no hay puerto libre" >&2; exit 1; }
  "${como[@]}" "$bin/pg_ctl" -D "$dir/datos" -l "$dir/servidor.log" -w start \
      -o "-p $puerto -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" >/dev/null
  echo "export LIQ_PG_SERVIDOR=127.0.0.1,$puerto LIQ_PG_USUARIO=liq_prueba LIQ_PG_CLAVE=$clave"
  ;;
detener)
  "${como[@]}" "$bin/pg_ctl" -D "$dir/datos" -m fast stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
esac
