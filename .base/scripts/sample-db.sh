#!/usr/bin/env bash
# sample-db.sh APPDIR SOURCE NAME: builds a protein database in APPDIR/data/db/ the way the
# database manager does: a copy of the source under the bare name, then our bin/formatdb.
set -euo pipefail
app="$1"; source="$2"; name="$3"
if [ ! -x "$app/bin/formatdb" ]; then
  echo "sample-db.sh: $app/bin/formatdb is missing: build first (bash scripts/setup.sh)" >&2
  exit 1
fi
mkdir -p "$app/data/db"
cp "$source" "$app/data/db/$name"
cd "$app"
bin/formatdb -i "data/db/$name" -p T -o T
