#!/usr/bin/env bash
# run-browser-tests.sh PAGES_TOOL OUT_FOLDER APP_FOLDER: writes the filled forms with PAGES_TOOL
# into OUT_FOLDER, then checks them, the local tools and the help page of the application
# folder in headless Chromium.
# Without Chromium or playwright-core the test is skipped (exit 77), except under CI, where
# scripts/setup.sh has installed both and their absence is a failure.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tool="$1"; out="$2"; app="$3"

missing=""
chromium="$(command -v chromium || true)"
[ -n "$chromium" ] || missing="chromium (Debian package chromium)"
command -v node >/dev/null || missing="node"
[ -f "$here/node_modules/playwright-core/package.json" ] ||
  missing="playwright-core (npm ci --prefix tests/browser)"
if [ -n "$missing" ]; then
  echo "browser tests need $missing; scripts/setup.sh installs it"
  [ "${CI:-}" = "true" ] && exit 1
  exit 77
fi

rm -rf "$out"
"$tool" "$out"
CHROMIUM="$chromium" node "$here/check-pages.mjs" "$out" "$app"
