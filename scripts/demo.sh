#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo folder demo/ when there is none and
# opens the program on it.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
"$raiz/scripts/instalar.sh"
"$raiz/scripts/compilar.sh"
demo="$raiz/demo"
if [ ! -d "$demo" ]; then
  "$raiz/build/bin/liquidacion-admin" demo --dir "$demo"
fi
"$raiz/build/bin/liquidacion-admin" configuracion --dir "$demo"
