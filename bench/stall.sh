#!/bin/sh
# The window's stalls while it reads a large file, deletes many entries, cancels a read and
# compacts, measured from the window manager's side: the _NET_WM_PING round trip, answered by
# the window's event loop, on a real X display (Xvfb), during the phases of stallbench (which
# prints its own inside and outside figures as well). seqdockbench window is not used here: its
# scrolling and saving phases hold the event loop on purpose to time themselves.
#   bench/stall.sh FILE [RUNS]
set -eu
cd "$(dirname "$0")/.."
build=${SEQDOCK_BUILD_DIR:-build}
file=$1
runs=${2:-3}
display=:$((90 + $$ % 9))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
i=0
while [ $i -lt "$runs" ]; do
  DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/stallbench" "$file" 100000 2>/dev/null &
  bench=$!
  DISPLAY=$display "$build/bench/wmping" $bench 2
  wait $bench || true
  i=$((i + 1))
done
