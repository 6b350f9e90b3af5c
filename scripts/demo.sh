#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo folder demo/ when there is none and
# opens the program on it. The program works on the folder it is started from, so the
# executable and its pictures are copied into the demo folder.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
"$raiz/scripts/instalar.sh"
"$raiz/scripts/compilar.sh"
demo="$raiz/demo"
if [ ! -d "$demo" ]; then
  "$raiz/build/bin/liquidacion-admin" demo --dir "$demo"
  echo "Anote la clave: se muestra solo ahora (para una nueva, borre la carpeta demo/)."
fi
cp "$raiz/build/bin/liquidacion" "$raiz"/build/bin/*.png "$demo/"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No hay pantalla gráfica (DISPLAY); se muestra la configuración cargada:"
  exec "$raiz/build/bin/liquidacion-admin" configuracion --dir "$demo"
fi
exec "$demo/liquidacion"
