#!/usr/bin/env bash
# make-help-images.sh [BUILD_DIR]: redraws the pictures of the windows on the help page
# (appfolder/help/images/) from the real program, offscreen, with the globin sample loaded.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build}"
cmake --build "$build" --target seqdock-helpgrab seqdock_appdir
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$build/appdir/data" "$scratch/data"
ln -s "$build/appdir/bin" "$scratch/bin"
sample=/usr/share/doc/hmmer/examples/tutorial/globins45.fa
if [ -f "$sample" ]; then
  bash "$src/scripts/sample-db.sh" "$scratch" "$sample" globins45 >/dev/null || echo "no sample database: $sample" >&2
fi
mkdir -p "$src/appfolder/help/images"
QT_QPA_PLATFORM=offscreen "$build/helpgrab/seqdock-helpgrab" "$src/appfolder/help/images" "$scratch/data"
