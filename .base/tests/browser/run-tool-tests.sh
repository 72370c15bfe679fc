#!/usr/bin/env bash
# run-tool-tests.sh APP_FOLDER: checks the local sequence tools of the application folder in
# headless Chromium against EMBOSS (Debian package emboss) run on the same inputs.
set -euo pipefail
app="$1"
source "$(dirname "$0")/browser-prereqs.sh"

CHROMIUM="$chromium" node "$here/check-tools.mjs" "$app"
