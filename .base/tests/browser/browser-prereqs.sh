# Sourced by the browser test scripts: finds Chromium, node and playwright-core. Without one of
# them the test is skipped (exit 77), except under CI, where scripts/setup.sh has installed all
# three and their absence is a failure. Sets $chromium and $here.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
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
