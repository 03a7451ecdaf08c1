#!/usr/bin/env bash
# The game's memory (a measurement, not a test): the real `tovrin` full screen on an 800 x 600 X
# server (the field at 1x) and on a 1920 x 1080 one (2x), driven by mouse and keyboard into a day
# that then runs for a while. Prints the peak resident memory (VmHWM) at the start-up screen and
# after the day, and the graphics libraries mapped into the running game (there should be none:
# it draws by the processor into its window's own surface).
#
# Usage: bench/memory.sh [path/to/tovrin]   (a release build: the sanitizers inflate memory)
# The bounds checked are 40 MB at 1x and 60 MB at 2x; the status is 1 when one is passed or a
# graphics library is loaded. MEMORY_WRAP runs the game under a profiler, for example
# MEMORY_WRAP="heaptrack -o /tmp/tovrin-1x" (the game's own process is found by its window).
set -euo pipefail

bin=$(readlink -f "${1:-build/release/tovrin}")
[ -x "$bin" ] || { echo "memory: no game at $bin" >&2; exit 2; }
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" # settings of its own: the player's are left alone
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
xvfb_pid=""; game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "memory: FAIL: $*" >&2; [ -s "$work/out.log" ] && head -n 20 "$work/out.log" >&2; exit 2; }

start_x() { # WxH
  mkfifo "$work/displayfd"
  exec {dfd}<>"$work/displayfd"
  Xvfb -displayfd "$dfd" -screen 0 "${1}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local number=""
  read -r -t 20 -u "$dfd" number || true
  exec {dfd}>&-
  rm -f "$work/displayfd"
  [ -n "$number" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$number"
}
stop_x() { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""; }

shot() { import -window root "$work/shot.png"; }
pixel() { # x y: "r,g,b"
  local at="p{$1,$2}"
  convert "$work/shot.png" -format "%[fx:int(255*$at.r+.5)],%[fx:int(255*$at.g+.5)],%[fx:int(255*$at.b+.5)]" info:
}
near() { # "r,g,b" R G B: each channel within 40
  IFS=, read -r r g b _ <<<"$1"
  [ $(( (r-$2)*(r-$2) < 1600 && (g-$3)*(g-$3) < 1600 && (b-$4)*(b-$4) < 1600 )) -eq 1 ]
}
# Field pixel (x, y) on the screen: the field is centred, k screen pixels to one of its own.
at() { echo $((ox + k * $1 + k / 2)) $((oy + k * $2 + k / 2)); }
click() { xdotool mousemove $(at "$1" "$2") click 1; sleep 0.3; }
wait_pixel() { # x y R G B what: until the field pixel has that colour
  for _ in $(seq 100); do
    shot
    near "$(pixel $(at "$1" "$2"))" "$3" "$4" "$5" && return 0
    sleep 0.2
  done
  fail "$6"
}
hwm() { awk '/^VmHWM/ {print $2}' "/proc/$pid/status"; }
mb() { awk -v kb="$1" 'BEGIN {printf "%.1f MB", kb / 1024}'; }

status=0
for run in "800x600 1 40" "1920x1080 2 60"; do
  read -r screen k bound <<<"$run"
  w=${screen%x*}; h=${screen#*x}
  ox=$(( (w - 640 * k) / 2 )); oy=$(( (h - 480 * k) / 2 ))
  start_x "$screen"
  rm -rf "$work/data"
  (cd "$work" && exec ${MEMORY_WRAP:-} "$bin" --seed 7 --data-dir "$work/data") >"$work/out.log" 2>&1 &
  game_pid=$!
  wid=""
  for _ in $(seq 300); do
    wid=$(xdotool search --name '^Tovrin$' 2>/dev/null | head -n 1) && [ -n "$wid" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window within 30 s"
  pid=$(xdotool getwindowpid "$wid")
  # The start-up screen: the display notice's OK button drawn, then a moment to settle.
  wait_pixel $((132 + 2 + 147 + 5)) $((2 + 157 + 11)) 255 192 128 "no start-up screen at ${k}x"
  sleep 2
  startup=$(hwm)
  # Into a day: the notice's OK, Start A New Day, OK on the missing history file, $30 of coverage.
  click $((132 + 2 + 147 + 38)) $((2 + 157 + 11))
  click $((132 + 2 + 98 + 95)) $((2 + 60 + 15))
  for _ in $(seq 100); do [ -f "$work/data/bal.tvn" ] && break; sleep 0.1; done
  sleep 0.5
  xdotool key Return; sleep 0.5
  xdotool type --delay 100 "30"; sleep 0.3
  click $((132 + 2 + 140 + 29)) $((2 + 205 + 12))
  for _ in $(seq 50); do
    shot
    near "$(pixel $(at $((132 + 2 + 98 + 5)) $((2 + 60 + 15))))" 255 192 128 || break
    sleep 0.2
  done
  near "$(pixel $(at $((132 + 2 + 98 + 5)) $((2 + 60 + 15))))" 255 192 128 && fail "no day opened at ${k}x"
  # The day runs: customers come, the street traffic moves, the ledger is drawn again and again.
  sleep 15
  day=$(hwm)
  gl=$(grep -oE '[^/ ]*(LLVM|_dri|libGL|libEGL|libgallium)[^/ ]*$' "/proc/$pid/maps" | sort -u | paste -sd' ' || true)
  [ -n "${MEMORY_SHOT:-}" ] && cp "$work/shot.png" "$MEMORY_SHOT-${k}x.png"
  kill -TERM "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""
  stop_x
  verdict="under $bound MB"
  if [ "$day" -gt $((bound * 1024)) ] || [ "$startup" -gt $((bound * 1024)) ]; then
    verdict="OVER $bound MB"; status=1
  fi
  [ -n "$gl" ] && status=1
  echo "memory: ${k}x (${screen}): VmHWM $(mb "$startup") at the start-up screen," \
    "$(mb "$day") after 15 s of a day: $verdict; graphics libraries: ${gl:-none}"
done
exit $status
