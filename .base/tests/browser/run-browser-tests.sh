#!/usr/bin/env bash
# run-browser-tests.sh PAGES_TOOL OUT_FOLDER APP_FOLDER: writes the filled forms with PAGES_TOOL
# into OUT_FOLDER, then checks them and the help page of the application folder in headless
# Chromium.
set -euo pipefail
tool="$1"; out="$2"; app="$3"
source "$(dirname "$0")/browser-prereqs.sh"

rm -rf "$out"
"$tool" "$out"
CHROMIUM="$chromium" node "$here/check-pages.mjs" "$out" "$app"
