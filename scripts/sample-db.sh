#!/usr/bin/env bash
# sample-db.sh APPDIR SOURCE NAME: builds a protein database in APPDIR/data/db/ the way the
# database manager does: a copy of the source under the bare name, then bin/formatdb.
set -euo pipefail
app="$1"; source="$2"; name="$3"
mkdir -p "$app/data/db"
cp "$source" "$app/data/db/$name"
cd "$app"
if [ -x bin/formatdb ]; then
  bin/formatdb -i "data/db/$name" -p T -o T
else
  makeblastdb -in "data/db/$name" -dbtype prot -parse_seqids -out "data/db/$name" >/dev/null
fi
