#!/bin/sh
# The window's stalls while it reads a large file and deletes many entries, measured inside
# the program (its longest gap between timer ticks) and from outside it (the window manager's
# ping, answered by its event loop), on a real X display (Xvfb).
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
  DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/seqdockbench" window "$file" 2>/dev/null &
  bench=$!
  DISPLAY=$display "$build/bench/wmping" $bench 5 Seqdock
  wait $bench || true
  i=$((i + 1))
done
