#!/bin/sh
# Runs one settlement scenario on host version 4: a fresh demo whose own and host databases
# are made on the test PostgreSQL server (LIQ_PG_SERVIDOR "host,port", LIQ_PG_USUARIO,
# LIQ_PG_CLAVE) under names of their own, plus the rows of anfitrion4.sql in the host
# database. Both databases are dropped afterwards. Without a server the scenario is skipped
# (exit 77).
#   correr4.sh ADMIN RUNNER FILE [FILE...]   further files run after it on the same demo
set -u
admin=$1
runner=$2
guion=$3
shift 3
aqui=$(cd "$(dirname "$0")" && pwd)
if [ -z "${LIQ_PG_SERVIDOR:-}" ]; then
    echo "no hay servidor PostgreSQL de prueba (LIQ_PG_SERVIDOR): se omite" >&2
    exit 77
fi
if ! command -v psql >/dev/null 2>&1; then
    echo "falta el programa psql (postgresql-client, scripts/instalar.sh)" >&2
    exit 1
fi
servidor=${LIQ_PG_SERVIDOR%%,*}
puerto=${LIQ_PG_SERVIDOR#*,}
[ "$puerto" = "$LIQ_PG_SERVIDOR" ] && puerto=5432
export PGPASSWORD="${LIQ_PG_CLAVE:-}"
psql_en() {
    base=$1
    shift
    psql -X -q -v ON_ERROR_STOP=1 "host=$servidor port=$puerto user=${LIQ_PG_USUARIO:-} dbname=$base" "$@"
}

marca=$(od -An -N5 -tx1 /dev/urandom | tr -d ' \n')
propia=esc_${marca}_liq
anfitrion=esc_${marca}_host
tmp=$(mktemp -d "${TMPDIR:-/tmp}/escenario4.XXXXXX") || exit 1
limpiar() {
    for b in "$propia" "$anfitrion"; do
        psql_en postgres -c "DROP DATABASE IF EXISTS $b WITH (FORCE)" >/dev/null 2>&1
    done
    rm -rf "$tmp"
}
trap limpiar EXIT
trap 'exit 1' HUP INT TERM

# The server's password goes through standard input, not the command line.
if ! printf '%s\n' "${LIQ_PG_CLAVE:-}" | "$admin" demo --dir "$tmp/programa" --host 4 \
        --servidor "$LIQ_PG_SERVIDOR" --usuario-servidor "${LIQ_PG_USUARIO:-}" --clave-servidor - \
        --base "$propia" --base-host "$anfitrion" >/dev/null; then
    echo "no se pudo crear la demostración de la versión 4" >&2
    exit 1
fi
psql_en "$anfitrion" -f "$aqui/anfitrion4.sql" || exit 1
"$runner" --dir "$tmp/programa" "$guion" "$@"
