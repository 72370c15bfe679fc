#!/usr/bin/env bash
# peer_open.sh FILE [LIMIT_S]: how long SeaView and Jalview take from start to an idle window
# on FILE under Xvfb, for the record beside `alignbench open`. "Idle": a window of the program
# is mapped and its processor time (with its children's) has not grown for a second; the time
# printed is when it last grew. Prints figures; judges nothing.
set -uo pipefail
file="$1"
limit="${2:-180}"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null' EXIT
sleep 1

cpu_ticks() { # the processor time of a process and everything below it, in clock ticks
  local total=0 pid
  for pid in $(pgrep -g "$1" 2>/dev/null); do
    read -r -a f < "/proc/$pid/stat" 2>/dev/null || continue
    total=$((total + f[13] + f[14]))
  done
  echo "$total"
}

measure() { # name, then the command
  local name="$1"
  shift
  local start now last_change ticks last_ticks=-1 mapped=0 peak=0 pid
  start=$(date +%s.%N)
  DISPLAY="$display" setsid "$@" >/dev/null 2>&1 &
  pid=$!
  last_change=$start
  while :; do
    sleep 0.05
    now=$(date +%s.%N)
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$name: ended before its window was idle"
      return
    fi
    ticks=$(cpu_ticks "$pid")
    if [ "$ticks" != "$last_ticks" ]; then
      last_ticks=$ticks
      last_change=$now
    fi
    for p in $(pgrep -g "$pid"); do
      rss=$(awk '/VmHWM/{print $2}' "/proc/$p/status" 2>/dev/null || echo 0)
      [ "${rss:-0}" -gt "$peak" ] && peak=$rss
    done
    [ "$mapped" = 0 ] && DISPLAY="$display" xwininfo -root -tree 2>/dev/null |
      grep -qiE "$name|$(basename "$file")" && mapped=1
    if [ "$mapped" = 1 ] && awk -v a="$now" -v b="$last_change" 'BEGIN{exit !(a-b>=1.0)}'; then
      break
    fi
    if awk -v a="$now" -v b="$start" -v l="$limit" 'BEGIN{exit !(a-b>=l)}'; then
      echo "$name: not idle within ${limit} s"
      kill -- -"$pid" 2>/dev/null
      return
    fi
  done
  awk -v a="$last_change" -v b="$start" -v n="$name" -v m="$peak" \
    'BEGIN{printf "%s: open to idle window %.2f s, peak memory %d MB\n", n, a-b, m/1024}'
  kill -- -"$pid" 2>/dev/null
  sleep 1
  kill -9 -- -"$pid" 2>/dev/null
}

measure seaview seaview "$file"
measure jalview jalview -open "$file"
