#!/usr/bin/env bash
# Plays the game as a player would, under a virtual X server: from the intro
# through the main menu into a quick race to its results, pressing keys with
# synthetic X events, and saves what the X server shows at each stop.
#
# usage: screenshot_tour.sh [out_dir] [content_dir]
#   out_dir      where the pictures and the game's log go (default
#                /tmp/tour/shots)
#   content_dir  generated content; made with mkcontent when missing
#                (default /tmp/tour/content)
# Needs Xvfb, xdotool, xwd and ImageMagick's convert. Set TOUR_DISPLAY for
# another display number than :91.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-/tmp/tour/shots}
content=${2:-/tmp/tour/content}
game=$PWD/build/bin/kandrell2006
display=${TOUR_DISPLAY:-:91}

for tool in Xvfb xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "tour: $tool is missing" >&2; exit 1; }
done
[ -x "$game" ] || { echo "tour: no game at $game (build first)" >&2; exit 1; }
[ -d "$content" ] || build/bin/mkcontent "$content"

mkdir -p "$out"
rm -rf "$out/home" "$out"/*.png
mkdir -p "$out/home/data"
log=$out/game.log

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xpid=$!
gpid=
finish() {
  if [ -n "$gpid" ] && kill "$gpid" 2>/dev/null; then
    sleep 1
    kill -9 "$gpid" 2>/dev/null || true
  fi
  kill "$xpid" 2>/dev/null || true
}
trap finish EXIT
export DISPLAY=$display
for _ in $(seq 50); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
# A display another server holds is not ours to draw on.
sleep 0.5
kill -0 "$xpid" 2>/dev/null || { echo "tour: no X server of ours on $display (see $out/xvfb.log)" >&2; exit 1; }

# The picture's digest, of the game's 800x600 centred on the screen.
digest() { xwd -root -silent | md5sum | cut -d' ' -f1; }
shot() { xwd -root -silent | convert xwd:- "$out/$1.png"; echo "tour: $1"; }
press() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}
# Waits until the log holds a line matching the pattern; fails after the
# given seconds.
wait_log() {
  local pattern=$1 limit=$2
  for _ in $(seq $((limit * 10))); do
    grep -q -- "$pattern" "$log" 2>/dev/null && return 0
    kill -0 "$gpid" 2>/dev/null || { echo "tour: the game ended" >&2; exit 1; }
    sleep 0.1
  done
  echo "tour: no '$pattern' in the log after ${limit}s" >&2
  exit 1
}
# Waits until the picture differs from the given digest.
wait_change() {
  local from=$1 limit=$2
  for _ in $(seq $((limit * 5))); do
    [ "$(digest)" != "$from" ] && return 0
    sleep 0.2
  done
  echo "tour: the picture did not change in ${limit}s" >&2
  exit 1
}
# True when the game's pixel (x, y of its 800x600) shows the slate of the
# HUD's table headers.
slate() {
  local rgb
  rgb=$(xwd -root -silent | convert xwd:- -crop "1x1+$((112 + $1))+$((84 + $2))" -depth 8 txt:- |
    tail -1 | grep -o '#[0-9A-F]\{6\}')
  local r=$((16#${rgb:1:2})) g=$((16#${rgb:3:2})) b=$((16#${rgb:5:2}))
  ((r > 80 && r < 130 && g - r > 18 && g - r < 36 && b >= g && b - g <= 16))
}
# Waits until slate shows at (x, y), or with "!" until it is gone.
wait_slate() {
  local x=$1 y=$2 limit=$3 gone=${4:-}
  for _ in $(seq $((limit * 4))); do
    if slate "$x" "$y"; then [ -z "$gone" ] && return 0; else [ -n "$gone" ] && return 0; fi
    kill -0 "$gpid" 2>/dev/null || { echo "tour: the game ended" >&2; exit 1; }
    sleep 0.25
  done
  echo "tour: no change of the table at $x,$y in ${limit}s" >&2
  exit 1
}
# The game's 800x600 picture, read by the Python below:
# which way the nearest gate lies (left, right or none), then the HUD's
# marks in view: "place" for the yellow place box of a split or the
# finish, "replay" for the replay's red symbol, "results" for the
# results table's header, "racer" for the racer panel's number box, "lit"
# once the picture is no longer black.
look() {
  xwd -root -silent | convert xwd:- -crop 800x600+112+84 +repage ppm:- | python3 -c "$reader"
}
reader='
import re, sys
data = sys.stdin.buffer.read()
head = re.match(rb"P6\s+(?:#[^\n]*\n\s*)*(\d+)\s+(\d+)\s+\d+\s", data)
w, h = int(head[1]), int(head[2])
px = data[head.end():]
def rgb(x, y):
    i = (y * w + x) * 3
    return px[i], px[i + 1], px[i + 2]
def red(c): return c[0] > 150 and c[1] < 70 and c[2] < 70
def blue(c): return c[2] > 130 and c[0] < 70 and c[1] < 90
def yellow(c): return c[0] > 200 and 150 < c[1] < 210 and c[2] < 80
def slate(c): return 80 < c[0] < 130 and 18 < c[1] - c[0] < 36 and 0 <= c[2] - c[1] <= 16
def pole(x, y):
    c = rgb(x, y)
    kind = red if red(c) else blue if blue(c) else None
    return kind and kind(rgb(x, y - 3)) and not kind(rgb(x - 4, y)) and not kind(rgb(x + 4, y))
# Gate poles: thin upright red or blue lines between the horizon and the
# gauge of the HUD, the skier, the speed panel and the progress bar left out.
rows = {}
for y in range(80, 540, 2):
    for x in range(90, 796):
        if (340 <= x < 460 and y > 300) or (x > 520 and y < 110):
            continue
        if pole(x, y):
            rows.setdefault(y, []).append(x)
turn = "none"
if rows:
    low = max(rows)
    xs = [x for y in rows if y > low - 50 for x in rows[y]]
    aim = (min(xs) + max(xs)) / 2 if max(xs) - min(xs) > 80 else sum(xs) / len(xs)
    turn = "left" if aim < 370 else "right" if aim > 430 else "none"
marks = [turn]
if any(yellow(rgb(x, 100)) for x in range(150, 270, 2)):
    marks.append("place")
if all(red(rgb(x, y)) for x in range(64, 80, 2) for y in range(74, 86, 2)):
    marks.append("replay")
if slate(rgb(203, 96)):
    marks.append("results")
if any(yellow(rgb(x, 480)) for x in range(140, 192, 2)):
    marks.append("racer")
if sum(rgb(400, 100)) > 60:
    marks.append("lit")
print(" ".join(marks))
'
# Waits until look shows the mark.
wait_mark() {
  for _ in $(seq $(($2 * 2))); do
    [[ $(look) == *$1* ]] && return 0
    kill -0 "$gpid" 2>/dev/null || { echo "tour: the game ended" >&2; exit 1; }
    sleep 0.3
  done
  echo "tour: no $1 in $2 s" >&2
  exit 1
}
# Steers the run from the pictures toward the middle of the nearest gate
# until the replay or the results come or the given seconds pass. The
# first place box is the split's picture, the last one the finish's.
steer() {
  local end=$((SECONDS + $1)) marks places=0 seen=0
  : >"$out/steer.log"
  while ((SECONDS < end)); do
    marks=$(look)
    echo "$SECONDS $marks" >>"$out/steer.log"
    # TOUR_TRACE=1 keeps every tenth picture the steering read.
    ((${TOUR_TRACE:-0} && ++seen % 10 == 0)) && shot "steer_$seen"
    case $marks in
      left*) xdotool keydown Left; sleep 0.12; xdotool keyup Left ;;
      right*) xdotool keydown Right; sleep 0.12; xdotool keyup Right ;;
    esac
    case $marks in *replay* | *results*) return 0 ;; esac
    if [[ $marks == *place* ]]; then
      ((places++ == 0)) && shot 4_split
      shot 5_finish
      # The box stays a few seconds; one picture of each is enough.
      sleep 2
    fi
    kill -0 "$gpid" 2>/dev/null || { echo "tour: the game ended" >&2; exit 1; }
  done
  echo "tour: the run did not end in $1 s" >&2
  exit 1
}
# Waits until two pictures a second apart are the same (a still menu).
wait_still() {
  local limit=$1 a b
  a=$(digest)
  for _ in $(seq "$limit"); do
    sleep 1
    b=$(digest)
    [ "$a" = "$b" ] && return 0
    a=$b
  done
}

export VARNO2006_PFAD=$content XDG_DATA_HOME=$out/home/data HOME=$out/home
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
"$game" -f >"$log" 2>&1 &
gpid=$!

# The window opens black; the intro's first picture lights its sky.
wait_mark lit 30
shot 1_intro

wait_log "menu init done" 60
wait_still 20
shot 2_menu

# Quick start, then its OK: the race loads.
press Return
wait_change "$(digest)" 20
wait_still 20
press Return
wait_log "^Ort " 120
sleep 3
# The fly-by goes on to the start with the confirm (Up); the player is asked
# whether to take a training run first: no, straight to the race.
press Up
wait_slate 400 250 120
shot x_question
press Down
sleep 0.5
press Return
wait_slate 400 250 20 gone
# The training run's results (the player did not run); on to the race.
wait_slate 203 96 60
press Return
wait_slate 203 96 20 gone
# The next pass begins with its fly-by: confirm it, and at the start
# (the racer panel's yellow number box) confirm again for the start shot.
sleep 2
press Up
wait_mark racer 60
# F1 turns the racer's own view into the chase view behind the skier.
press F1
# The confirm that ended the fly-by may come before the start takes one:
# confirm until the racer panel gives way to the start.
for _ in $(seq 20); do
  press Up
  sleep 1.5
  [[ $(look) == *racer* ]] || break
done
shot 3_start
steer 400
[ -f "$out/4_split.png" ] || echo "tour: the run passed no split (missed gates end it early)" >&2
wait_mark results 120
sleep 1
shot 6_results
echo "tour: pictures in $out"
