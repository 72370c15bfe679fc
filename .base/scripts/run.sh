#!/usr/bin/env bash
# Sets everything up, prepares the sample protein database and starts Seqdock with a sample
# sequence open.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
app="${SEQDOCK_BUILD_DIR:-build}/appdir"
tutorial=/usr/share/doc/hmmer/examples/tutorial
bash scripts/sample-db.sh "$app" "$tutorial/globins45.fa" globins45
exec "$app/seqdock" "$tutorial/HBB_HUMAN"
