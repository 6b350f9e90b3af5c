#!/bin/sh
# Runs one scenario on a fresh copy of the base program folder, so no scenario sees what
# another one changed.
#   correr.sh RUNNER BASE FILE                 every line must hold (exit 0)
#   correr.sh RUNNER BASE FILE CODE LINE       the run must end with CODE, citing FILE:LINE
#   correr.sh RUNNER BASE FILE -- FILE...      the files run one after the other on one copy
set -u
runner=$1
base=$2
guion=$3
codigo=${4:-0}
linea=${5:-}
siguientes=""
if [ "$codigo" = "--" ]; then
    shift 4
    siguientes="$*"
    codigo=0
    linea=""
fi
if [ ! -f "$base/SYSINI.INI" ]; then
    echo "no hay carpeta base en $base (la crea la prueba escenario_preparar)" >&2
    exit 1
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/escenario.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT HUP INT TERM
mkdir "$tmp/programa" || exit 1
cp -R "$base"/. "$tmp/programa"/ || exit 1
# shellcheck disable=SC2086
"$runner" --dir "$tmp/programa" "$guion" $siguientes 2>"$tmp/salida"
r=$?
cat "$tmp/salida" >&2
if [ -z "$linea" ]; then
    exit $r
fi
if [ "$r" -ne "$codigo" ]; then
    echo "el ejecutor terminó con $r; se esperaba $codigo" >&2
    exit 1
fi
if ! grep -qF "$guion:$linea: " "$tmp/salida"; then
    echo "la salida no cita $guion:$linea:" >&2
    exit 1
fi
exit 0
