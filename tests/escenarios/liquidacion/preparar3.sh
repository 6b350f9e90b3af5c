#!/bin/sh
# Creates the base program folder of the settlement scenarios on host version 3: a complete
# demo whose host files also hold the rows of anfitrion3.sql. Every scenario runs on a copy
# of it (correr.sh); the host files stay here and are only read.
#   preparar3.sh ADMIN BASE
set -eu
admin=$1
base=$2
aqui=$(cd "$(dirname "$0")" && pwd)
if ! command -v sqlite3 >/dev/null 2>&1; then
    echo "falta el programa sqlite3 (scripts/instalar.sh lo instala)" >&2
    exit 1
fi
rm -rf "$base"
mkdir -p "$(dirname "$base")"
"$admin" demo --dir "$base" >/dev/null
(cd "$base/host/DATOS" && sqlite3 -bail MAESTROS.mdb <"$aqui/anfitrion3.sql")
test -f "$base/SYSINI.INI"
