#!/usr/bin/env bash
# Installs what is missing, builds, starts a PostgreSQL server of its own and runs every test.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
"$raiz/scripts/instalar.sh"
"$raiz/scripts/compilar.sh"
pg=$(mktemp -d /tmp/liq-pg.XXXXXX)
chmod 755 "$pg"
trap '"$raiz/scripts/postgres-prueba.sh" detener "$pg"' EXIT
eval "$("$raiz/scripts/postgres-prueba.sh" iniciar "$pg")"
export QT_QPA_PLATFORM=offscreen
cd "$raiz/build"
ctest --output-on-failure "$@"
