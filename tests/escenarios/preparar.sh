#!/bin/sh
# Creates the base program folder that every scenario copies: a complete demo (own database,
# host system version 3). preparar.sh ADMIN BASE
set -eu
admin=$1
base=$2
rm -rf "$base"
mkdir -p "$(dirname "$base")"
# The demo prints its administrator's password; the scenarios add their own user instead.
"$admin" demo --dir "$base" >/dev/null
test -f "$base/SYSINI.INI"
