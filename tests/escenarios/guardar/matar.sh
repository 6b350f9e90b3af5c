#!/bin/sh
# Kills the program in the middle of a save and checks that the own database holds the
# settlement stored before, whole, and nothing of the new one. The save of matar.esc replaces
# a stored August; its transaction is made to stall after its first statements:
#   host version 3 (desktop file): a trigger on VIAJES writes enough to make the engine change
#     the file itself, then runs a query that never ends; the save is caught while its journal
#     is hot, and the file must then be readable by a fresh connection (which rolls the journal
#     back), intact (integrity_check) and not locked;
#   host version 4 (server): another session holds VIAJES in SHARE mode, so the save waits on
#     its VIAJES statement (the data layer gives up after 5 s: the kill comes first).
# The runner is killed with SIGKILL while it waits.
#   matar.sh 3 ADMIN RUNNER BASE GUION      (BASE: the version 3 base folder)
#   matar.sh 4 ADMIN RUNNER - GUION         (needs LIQ_PG_SERVIDOR; exit 77 without it)
set -u
version=$1
admin=$2
runner=$3
base=$4
guion=$5
aqui=$(cd "$(dirname "$0")/.." && pwd)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/matar.XXXXXX") || exit 1
corredor=
bloqueo=
propia=
anfitrion=
fallar() {
    echo "matar.sh: $*" >&2
    [ -f "$tmp/salida" ] && cat "$tmp/salida" >&2
    exit 1
}
limpiar() {
    [ -n "$corredor" ] && kill -9 "$corredor" 2>/dev/null
    [ -n "$bloqueo" ] && kill "$bloqueo" 2>/dev/null
    if [ -n "$propia" ]; then
        for b in "$propia" "$anfitrion"; do
            psql_en postgres -c "DROP DATABASE IF EXISTS $b WITH (FORCE)" >/dev/null 2>&1
        done
    fi
    rm -rf "$tmp"
}
trap limpiar EXIT
trap 'exit 1' HUP INT TERM

# The settlement stored before, and what the tables must hold after the kill.
ANTERIOR="
INSERT INTO LIQUIDA (LIQ_MES,LIQ_PER,LIQ_ANO,LIQ_CON,LIQ_FEC,LIQ_PLA,LIQ_BAS,LIQ_ODV,LIQ_TOT,LIQ_AUX,LIQ_SEG,LIQ_ANT,LIQ_TEL,LIQ_OTR,LIQ_SAL,LIQ_SAN,LIQ_OBS,LIQ_USU)
  VALUES (8,0,2025,'70123456','2025-08-31','PRB901',1111.1111,2,3,4,5,6,7,8,-9.5,-9.5,'anterior','PRUEBA');
INSERT INTO VIAJES (VIA_MES,VIA_PER,VIA_ANO,VIA_CON,VIA_NUM,VIA_CIA,VIA_FEC,VIA_ANT,VIA_VAL,VIA_TIP)
  VALUES (8,0,2025,'70123456',900002,'01','2025-08-12',1.5,2.25,'PLT'),
         (8,0,2025,'70123456',7,'02','2025-08-28',3,4,'PLT');
INSERT INTO DETLIQUIDA (DET_MES,DET_PER,DET_ANO,DET_CDT,DET_CON,DET_VAL)
  VALUES (8,0,2025,'70123456','007',123.4567);
"
ESTADO="
SELECT 'L',LIQ_MES,LIQ_ANO,LIQ_CON,LIQ_BAS,LIQ_TOT,LIQ_SAL,LIQ_SAN,LIQ_OBS FROM LIQUIDA ORDER BY LIQ_ANO,LIQ_MES,LIQ_CON;
SELECT 'V',VIA_MES,VIA_ANO,VIA_CON,VIA_CIA,VIA_NUM,VIA_ANT,VIA_VAL,VIA_TIP FROM VIAJES ORDER BY VIA_ANO,VIA_MES,VIA_CON,VIA_CIA,VIA_NUM;
SELECT 'D',DET_MES,DET_ANO,DET_CDT,DET_CON,DET_VAL FROM DETLIQUIDA WHERE DET_MES<>-1 ORDER BY DET_ANO,DET_MES,DET_CDT,DET_CON;
SELECT 'G',COUNT(*) FROM LOG;
"

# Starts the runner in the background and waits (at most 90 s) until esperar succeeds.
correr_hasta() {
    "$runner" --dir "$tmp/programa" "$guion" >"$tmp/salida" 2>&1 &
    corredor=$!
    i=0
    while [ $i -lt 900 ]; do
        kill -0 "$corredor" 2>/dev/null || fallar "el ejecutor terminó antes de quedar detenido en la transacción"
        if "$@"; then return 0; fi
        sleep 0.1
        i=$((i + 1))
    done
    fallar "el guardado no se detuvo en su transacción"
}

matar() {
    kill -9 "$corredor"
    wait "$corredor" 2>/dev/null
    corredor=
}

if [ "$version" = 3 ]; then
    command -v sqlite3 >/dev/null 2>&1 || fallar "falta el programa sqlite3"
    mkdir "$tmp/programa" && cp -R "$base"/. "$tmp/programa"/ || exit 1
    bd="$tmp/programa/DBLIQ.mdb"
    sqlite3 -bail "$bd" "$ANTERIOR" || exit 1
    antes=$(sqlite3 "$bd" "$ESTADO") || exit 1
    # The trigger first writes more than the page cache holds, so the engine must write the
    # rows changed so far into the file itself (its journal keeps the old pages, and is then
    # "hot"), then runs a query of three thousand rows crossed three times, which does not end
    # in any useful time.
    sqlite3 -bail "$bd" "CREATE TABLE LENTO (X INTEGER);
        CREATE TABLE RELLENO (X INTEGER, B BLOB);
        WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<3000) INSERT INTO LENTO SELECT x FROM c;
        CREATE TRIGGER lento BEFORE INSERT ON VIAJES BEGIN
          INSERT INTO RELLENO SELECT X, randomblob(4000) FROM LENTO;
          SELECT COUNT(*) FROM LENTO a, LENTO b, LENTO c WHERE a.X+b.X+c.X<0; END;" || exit 1
    # A journal whose header is written: the file is being changed inside the transaction.
    diario_caliente() {
        [ -f "$bd-journal" ] && [ "$(od -An -tx1 -N4 "$bd-journal" 2>/dev/null | tr -d ' \n')" = "d9d505f9" ]
    }
    correr_hasta diario_caliente
    sleep 0.5
    matar
    diario_caliente || fallar "no quedó diario: el programa no murió dentro de la transacción"
    # A fresh connection rolls the hot journal back; the file is intact and free.
    integridad=$(sqlite3 "$bd" "PRAGMA integrity_check") || fallar "la base no se puede leer"
    [ "$integridad" = "ok" ] || fallar "integridad: $integridad"
    [ ! -f "$bd-journal" ] || fallar "el diario no se deshizo"
    sqlite3 -cmd ".timeout 0" "$bd" "BEGIN IMMEDIATE; ROLLBACK;" || fallar "la base quedó bloqueada"
    [ "$(sqlite3 "$bd" "SELECT COUNT(*) FROM RELLENO")" = 0 ] || fallar "quedaron filas de la transacción"
    despues=$(sqlite3 "$bd" "$ESTADO") || exit 1
else
    if [ -z "${LIQ_PG_SERVIDOR:-}" ]; then
        echo "no hay servidor PostgreSQL de prueba (LIQ_PG_SERVIDOR): se omite" >&2
        exit 77
    fi
    command -v psql >/dev/null 2>&1 || fallar "falta el programa psql"
    servidor=${LIQ_PG_SERVIDOR%%,*}
    puerto=${LIQ_PG_SERVIDOR#*,}
    [ "$puerto" = "$LIQ_PG_SERVIDOR" ] && puerto=5432
    export PGPASSWORD="${LIQ_PG_CLAVE:-}"
    psql_en() {
        b=$1
        shift
        psql -X -q -v ON_ERROR_STOP=1 "host=$servidor port=$puerto user=${LIQ_PG_USUARIO:-} dbname=$b" "$@"
    }
    marca=$(od -An -N5 -tx1 /dev/urandom | tr -d ' \n')
    propia=esc_${marca}_liq
    anfitrion=esc_${marca}_host
    "$admin" demo --dir "$tmp/programa" --host 4 --servidor "$LIQ_PG_SERVIDOR" \
        --usuario-servidor "${LIQ_PG_USUARIO:-}" --clave-servidor "${LIQ_PG_CLAVE:-}" \
        --base "$propia" --base-host "$anfitrion" >/dev/null || fallar "no se pudo crear la demostración"
    psql_en "$anfitrion" -f "$aqui/liquidacion/anfitrion4.sql" || exit 1
    psql_en "$propia" -c "$ANTERIOR" || exit 1
    antes=$(psql_en "$propia" -A -t -c "$ESTADO") || exit 1
    # Reads of VIAJES pass; its writes wait for this session.
    psql_en "$propia" -c "BEGIN; LOCK TABLE viajes IN SHARE MODE; SELECT pg_sleep(300);" >/dev/null 2>&1 &
    bloqueo=$!
    bloqueada() {
        psql_en "$propia" -A -t -c "SELECT COUNT(*) FROM pg_locks WHERE mode='ShareLock' AND granted AND relation='viajes'::regclass" | grep -qx 1
    }
    i=0
    until bloqueada; do
        i=$((i + 1))
        [ $i -lt 100 ] || fallar "no se pudo bloquear VIAJES"
        sleep 0.1
    done
    esperando() {
        psql_en "$propia" -A -t -c "SELECT COUNT(*) FROM pg_stat_activity WHERE datname=current_database() AND wait_event_type='Lock' AND query ILIKE '%VIAJES%' AND pid<>pg_backend_pid()" | grep -qx 1
    }
    correr_hasta esperando
    matar
    # The other session lets go; the killed program's session can only end without a commit.
    psql_en "$propia" -c "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname=current_database() AND query ILIKE '%pg_sleep%' AND pid<>pg_backend_pid()" >/dev/null
    i=0
    while psql_en "$propia" -A -t -c "SELECT COUNT(*) FROM pg_stat_activity WHERE datname=current_database() AND pid<>pg_backend_pid()" | grep -qvx 0; do
        i=$((i + 1))
        [ $i -lt 200 ] || fallar "las sesiones del programa no terminaron"
        sleep 0.1
    done
    despues=$(psql_en "$propia" -A -t -c "$ESTADO") || exit 1
fi

if [ "$antes" != "$despues" ]; then
    printf 'antes:\n%s\ndespués:\n%s\n' "$antes" "$despues" >&2
    fallar "la base no guarda la liquidación anterior entera"
fi
exit 0
