#!/usr/bin/env bash
# e2e.sh - the program in a real window, end to end. Starts `projectile` under a virtual X
# server, drives it with real key and mouse events (XTEST, through xdotool), takes
# pictures of its window, scales them back to display pixels and compares them pixel for
# pixel with the shots that `projectile-replay` takes of the same steps on the same date.
# The blinking cursor cell may be in either of its two forms: the replay tool takes every
# shot twice, one blink phase (1000 ticks) apart, and the window must equal one of them.
#
# Usage: e2e.sh PATH/TO/projectile PATH/TO/projectile-replay WORK_DIR
# Exit: 0 every picture equal, 1 a difference or a failure, 77 skipped (a tool is missing).
# Needs: Xvfb, xdotool, ImageMagick (import, convert, compare).
set -uo pipefail

program=${1:?usage: e2e.sh PROJECTILE PROJECTILE_REPLAY WORK_DIR}
replay=${2:?usage: e2e.sh PROJECTILE PROJECTILE_REPLAY WORK_DIR}
work=${3:?usage: e2e.sh PROJECTILE PROJECTILE_REPLAY WORK_DIR}

title="Projectile motion with air resistance"
program_title=$title  # what window_save's own title (the window's now) is compared with
blink_ticks=1000     # one phase of the editor's blinking cursor
settle_seconds=90    # the longest a window picture may take to reach the expected one, on a
                     # machine busy with other work
display_width=640
display_height=480

source "$(dirname "$0")/xvfb.sh"
require_tools "the Debian packages xvfb, xdotool and imagemagick, to run the program in a real window" \
  Xvfb xdotool import convert compare

mkdir -p "$work"
cd "$work" || exit 1
rm -f -- *.png replay.txt

program_pid=""
cleanup() {
  if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null; fi
  wait 2>/dev/null
}
trap cleanup EXIT

# ---------------------------------------------------------------- the steps
# One list of steps, read twice: once to write the replay script, once to drive the window.
#   key NAME         a key, named as the replay script names it
#   type TEXT        characters
#   click X Y        the left button at a display pixel
#   shot NAME TICKS  a picture, TICKS after the step before in the replay
#   save NAME        F12 and Shift+F12 (window only): the saved picture equals shot NAME
steps() {
  step shot menu 100
  step key s
  step type 0.25
  step key Down
  step type 0.01
  step click 181 245
  step type 30
  step shot data 100
  step key Enter
  step shot graphs 4000
  step save graphs
  step key m
  step click 471 87
  step shot measure 100
  step click 100 300
  step key s
  step key Right
  step click 572 300
  step key PgDn
  step key Left
  step shot step 100
  step key Esc
  step shot step-left 100
  step key r
  step key q
}

# ---------------------------------------------------------------- the replay side

replay_step() {
  case $1 in
    key) printf 'key %s\n' "$2" ;;
    type) printf 'type %s\n' "$2" ;;
    click) printf 'click %s %s\n' "$2" "$3" ;;
    shot) printf 'wait %s\nshot %s-a.png\nwait %s\nshot %s-b.png\n' "$3" "$2" "$blink_ticks" "$2" ;;
  esac
}

run_replay() {
  step() { replay_step "$@"; }
  steps >replay.txt
  "$replay" --date "$1" --timeout 300 replay.txt >replay.log 2>&1
  local code=$?
  [[ $code -eq 0 ]] || fail "projectile-replay ended with $code: $(cat replay.log)"
}

# ---------------------------------------------------------------- the window side


window=""
scale=0

find_window() {
  window=$(timeout "$start_seconds" xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  [[ -n $window ]] || fail "no window named \"$title\" appeared"
  local geometry width height
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: *//p')
  width=${geometry%x*}
  height=${geometry#*x}
  scale=$((width / display_width))
  [[ $scale -ge 1 && $width -eq $((scale * display_width)) && $height -eq $((scale * display_height)) ]] ||
    fail "window is ${width}x${height}, not a whole multiple of ${display_width}x${display_height}"
  # Keys go to the focused window, wherever the pointer is.
  xdotool windowfocus --sync "$window"
}

xdotool_key() {
  case $1 in
    Enter) echo Return ;;
    Esc) echo Escape ;;
    PgDn) echo Next ;;
    PgUp) echo Prior ;;
    *) echo "$1" ;;
  esac
}

# The window's picture at display pixels, as NAME.png; fails when a block of scale x scale
# window pixels is not of one colour (the picture is not shown whole-pixel).
take_window_picture() {
  import -window "$window" "$1-full.png" 2>/dev/null || return 1
  convert "$1-full.png" -sample "${display_width}x${display_height}!" "$1.png" || return 1
  convert "$1.png" -sample "$((scale * display_width))x$((scale * display_height))!" "$1-up.png"
  [[ $(compare -metric AE "$1-full.png" "$1-up.png" null: 2>&1) == 0 ]] ||
    fail "$1: the window's pixels are not whole blocks of $scale x $scale"
}

pixels_differing() {
  compare -metric AE "$1" "$2" null: 2>&1
}

# Polls the window until one picture equals either of the replay's two shots (the cursor
# may blink between two pictures, so no two in a row need be equal); after settle_seconds
# the last picture is kept beside a picture of its differences.
window_shot() {
  local name=$1
  xdotool mousemove 0 0
  local deadline=$((SECONDS + settle_seconds))
  local previous=""
  local n=0
  while [[ $SECONDS -le $deadline ]]; do
    n=$((n + 1))
    if ! take_window_picture "$name-window-$n"; then
      sleep 0.1
      continue
    fi
    local current="$name-window-$n.png"
    for form in a b; do
      if [[ $(pixels_differing "$current" "$name-$form.png") == 0 ]]; then
        cp "$current" "$name-window.png"
        rm -f "$name"-window-*.png
        echo "$name: equal to the replay's shot ($n pictures)"
        return 0
      fi
    done
    [[ -n $previous ]] && rm -f "$previous" "${previous%.png}-full.png" "${previous%.png}-up.png"
    previous=$current
    sleep 0.05
  done
  [[ -n $previous ]] || fail "$name: no picture of the window could be taken"
  cp "$previous" "$name-window.png"
  local a b
  a=$(pixels_differing "$previous" "$name-a.png")
  b=$(pixels_differing "$previous" "$name-b.png")
  compare "$previous" "$name-a.png" "$name-diff.png" 2>/dev/null
  rm -f "$name"-window-*.png
  fail "$name: the window differs from the replay's shot in $a pixels ($b from the other" \
    "cursor form); see $work/$name-window.png and $name-diff.png"
}

window_step() {
  case $1 in
    key) xdotool key "$(xdotool_key "$2")" ;;
    type) xdotool type --delay 20 "$2" ;;
    click)
      xdotool mousemove --window "$window" $(($2 * scale + scale / 2)) $(($3 * scale + scale / 2)) \
        click 1
      ;;
    shot) window_shot "$2" ;;
    save) window_save "$2" ;;
  esac
}

# The one file in the save folder whose name matches the pattern, after waiting for it.
saved_file() {
  local pattern=$1 found=""
  for _ in $(seq 100); do
    found=$(find saves -maxdepth 1 -name "$pattern" | head -n 1)
    [[ -n $found ]] && break
    sleep 0.1
  done
  echo "$found"
}

# F12 saves the shot of that moment as projectile-YYYYMMDD-HHMMSS.png, named after the local
# time of the save, says so in the title for three seconds and on standard output;
# Shift+F12 saves projectile-table's table of the values typed.
window_save() {
  local name=$1 png csv title before after stamp
  before=$(date +%s%N)
  xdotool key F12
  png=$(saved_file 'projectile-[0-9]*-[0-9]*.png')
  after=$(date +%s%N)
  [[ -n $png ]] || fail "F12 saved no picture in $work/saves"
  [[ $(basename "$png") =~ ^projectile-([0-9]{4})([0-9]{2})([0-9]{2})-([0-9]{2})([0-9]{2})([0-9]{2})\.png$ ]] ||
    fail "F12 saved $png"
  stamp=$(date -d "${BASH_REMATCH[1]}-${BASH_REMATCH[2]}-${BASH_REMATCH[3]} ${BASH_REMATCH[4]}:${BASH_REMATCH[5]}:${BASH_REMATCH[6]}" +%s) ||
    fail "F12 saved $png, which names no time"
  [[ $stamp -ge $((before / 1000000000)) && $stamp -le $((after / 1000000000)) ]] ||
    fail "F12 saved $png at $(date -d "@$((before / 1000000000))" +%H%M%S), not at the time it names"
  [[ $(pixels_differing "$png" "$name-a.png") == 0 || $(pixels_differing "$png" "$name-b.png") == 0 ]] ||
    fail "the picture F12 saved differs from the replay's shot $name"
  title=$(xdotool getwindowname "$window")
  [[ $title == "Saved $(basename "$png")" ]] || fail "the title after F12 is \"$title\""
  await_title_restored "$before"
  grep -qx "Saved $work/$png" program.log || fail "no line \"Saved $work/$png\" on standard output"
  xdotool key shift+F12
  csv=$(saved_file 'projectile-[0-9]*-[0-9]*.csv')
  [[ -n $csv ]] || fail "Shift+F12 saved no numbers in $work/saves"
  "$(dirname "$replay")/projectile-table" --mass 0.25 --damp 0.01 --v0 30 >table.csv
  cmp -s "$csv" table.csv || fail "the numbers Shift+F12 saved differ from projectile-table's"
  echo "$name: F12 saved $(basename "$png"), equal to the shot; Shift+F12 the table of the run"
}

# The title gives way to the program's own three seconds after the save, not sooner.
await_title_restored() {
  local before=$1 elapsed_ms
  for _ in $(seq $((start_seconds * 10))); do
    [[ $(xdotool getwindowname "$window") == "$program_title" ]] && break
    sleep 0.1
  done
  elapsed_ms=$((($(date +%s%N) - before) / 1000000))
  [[ $(xdotool getwindowname "$window") == "$program_title" ]] ||
    fail "the title is still \"$(xdotool getwindowname "$window")\" $elapsed_ms ms after F12"
  [[ $elapsed_ms -ge 2900 ]] || fail "the title came back $elapsed_ms ms after F12, not after 3 s"
}

run_window() {
  rm -rf saves
  mkdir saves
  "$program" --save-dir saves </dev/null >program.log 2>program.err &
  program_pid=$!
  find_window
  step() { window_step "$@"; }
  steps
  await_end "the program did not end after Quit"
  [[ $code -eq 0 ]] || fail "the program ended with exit code $code"
  # Sound card or none, the program says nothing on its own (only --verbose would) but the
  # paths of what F12 and Shift+F12 saved.
  [[ ! -s program.err ]] || fail "the program wrote to standard error: $(head -3 program.err)"
  ! grep -qv '^Saved ' program.log ||
    fail "the program wrote to standard output: $(grep -v '^Saved ' program.log | head -3)"
}

# With ALSA asked for a device that no machine has, ALSA complains on standard error: the
# program must keep that off it, and say one line of its own only with --verbose.
check_quiet_without_sound() {
  local lines
  for verbose in "" --verbose; do
    SDL_AUDIODRIVER=alsa AUDIODEV=projectile-test-no-such-device "$program" $verbose \
      </dev/null >/dev/null 2>sound.log &
    program_pid=$!
    find_window
    sleep 1
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=""
    lines=$(grep -c . sound.log)
    if [[ -z $verbose ]]; then
      [[ $lines -eq 0 ]] || fail "without a sound device, standard error got: $(head -3 sound.log)"
    else
      [[ $lines -eq 1 ]] && grep -q '^projectile: no sound device' sound.log ||
        fail "--verbose without a sound device should give one line, not: $(head -3 sound.log)"
    fi
  done
  echo "no sound device: nothing on standard error; with --verbose: $(cat sound.log)"
}

# After an idle spell, in which the poll clock runs up to a second ahead of real time, a
# key is answered at once: the menu's highlight moves within a frame or two, not when real
# time has caught up with the clock. The program runs a second ahead again as soon as an
# answer is shown, so each key after the first comes as soon as the answer to the one
# before is seen, when a clock left ahead would be most of a second ahead; the quickest of
# three answers must come within idle_answer_ms.
idle_answer_ms=450
picture_hash() {
  import -window "$window" -depth 8 rgb:- 2>/dev/null | md5sum
}

check_answer_after_idle() {
  "$program" </dev/null >/dev/null 2>idle.err &
  program_pid=$!
  find_window
  xdotool mousemove 0 0
  sleep 1.5
  local quickest=999999 n shown next started ms
  shown=$(picture_hash)
  for n in 1 2 3 4; do
    started=$(date +%s%N)
    xdotool key Right
    ms=""
    for _ in $(seq 400); do
      next=$(picture_hash)
      if [[ $next != "$shown" ]]; then
        ms=$((($(date +%s%N) - started) / 1000000))
        shown=$next
        break
      fi
    done
    [[ -n $ms ]] || fail "the menu did not answer key $n after an idle spell"
    [[ $n -gt 1 && $ms -lt $quickest ]] && quickest=$ms
  done
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=""
  [[ $quickest -lt $idle_answer_ms ]] ||
    fail "after an idle spell the quickest answer to a key took $quickest ms"
  echo "after an idle spell a key is answered within $quickest ms"
}

# While a save's notice stands, the poll clock goes on and runs up to a second ahead of real
# time even in a menu, which otherwise waits for input alone. A key then brings the clock
# level with real time, so its answer comes at once, not when real time has caught up:
# Enter on the first item draws the data screen under the strip (the notice covers the
# strip, and with it the menu's highlight, until it goes).
check_answer_while_notice_stands() {
  rm -rf notice-saves
  mkdir notice-saves
  "$program" --save-dir notice-saves </dev/null >/dev/null 2>notice.err &
  program_pid=$!
  find_window
  xdotool mousemove 0 0
  sleep 1
  xdotool key F12
  sleep 1.2
  local shown next started ms=""
  shown=$(picture_hash)
  started=$(date +%s%N)
  xdotool key Return
  for _ in $(seq 400); do
    next=$(picture_hash)
    if [[ $next != "$shown" ]]; then
      ms=$((($(date +%s%N) - started) / 1000000))
      break
    fi
  done
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=""
  [[ -n $ms ]] || fail "the menu did not answer a key while a save's notice stood"
  [[ $ms -lt $idle_answer_ms ]] ||
    fail "while a save's notice stood a key was answered after $ms ms"
  echo "while a save's notice stands a key is answered within $ms ms"
}

# ---------------------------------------------------------------- the run

start_xvfb 1920x1080
for attempt in 1 2; do
  today=$(date +%F)
  run_replay "$today"
  run_window
  # The date shown is read when a screen is drawn: past midnight the run is made again.
  [[ $(date +%F) == "$today" ]] && break
  [[ $attempt -eq 2 ]] && fail "the date changed during both runs"
done
check_quiet_without_sound
check_answer_after_idle
check_answer_while_notice_stands
echo "every window picture equals the replay's"
