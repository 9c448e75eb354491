#!/usr/bin/env bash
# figures.sh - the program's figures, each printed by one command:
#   idle     CPU (per cent of one core), wake-ups a second and threads of projectile in
#            each kind of wait (main menu, data screen with its blinking cursor, paused
#            animation, graph menu after the animation, measure mode, help screen), over
#            10 s each under a virtual X server, beside the floor: idle-floor, a window
#            blocked in SDL_WaitEvent, and for the data screen one redrawn at 2 Hz. Then the
#            same with a sound device (SDL's disk driver), with the bytes it was sent.
#            Target: within the floor + 0.2 % of a core and + 3 wake-ups a second
#   latency  time from the start to the first menu drawn, beside idle-floor's first
#            picture (target 1.5 times), from a key press under xdotool to the changed
#            screen (target one frame), from a key to the next point's picture in step mode
#            (target one frame), and the default animation's duration, on a quiet
#            machine and with one spinning process a core (target within 2 %)
#   alloc    heap allocations after start-up over a whole replayed run (Set data, Graphs,
#            Measure, Help, Options; no shots), by the part of the code that made them;
#            target 0 for app/ and toolkit/
#   memory   peak memory (resident) of projectile and of projectile-replay for that run
#   motion   the time of one computation of the motion (RK4, Newton drag, 199 steps) beside
#            its floor, a plain loop of the same formulas (target within 1.1 times)
#   save     the time and the size of a saved picture (F12, a shot) beside its floor, a plain
#            libpng palette writer of the same pixels (target within 1.3 times each)
#   all      every one of them (the default)
#
# Usage: bench/figures.sh [idle|latency|alloc|memory|motion|save|all] [BUILD_DIR]
#   BUILD_DIR (default build-bench): a Release build with -DPROJECTILE_BENCH=ON.
# Needs: Xvfb, xdotool, ImageMagick (idle, latency, memory); GNU time (memory); addr2line.
set -euo pipefail

figure=${1:-all}
build=${2:-build-bench}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
title="Projectile motion with air resistance"
measure_seconds=10

case $figure in
  idle | latency | alloc | memory | motion | save | all) ;;
  *)
    echo "usage: bench/figures.sh [idle|latency|alloc|memory|motion|save|all] [BUILD_DIR]" >&2
    exit 2
    ;;
esac
build=$(cd "$build" && pwd)
work=$(mktemp -d)

xvfb_pid=""
program_pid=""
cleanup() {
  if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "figures.sh: $tool is needed and not found" >&2
      exit 1
    }
  done
}

need_file() {
  [[ -x $1 ]] || {
    echo "figures.sh: $1 not built (cmake -DPROJECTILE_BENCH=ON, then build it)" >&2
    exit 1
  }
}

# ---------------------------------------------------------------- the run
# One list of steps: a replay script for the headless runs, keys and clicks for the window.
#   wait TICKS   ticks of the poll clock (0.5 ms each)
#   key NAME     a key as the replay script names it
#   type TEXT    characters
#   click X Y    the left button at a display pixel
run_steps() {
  step wait 100
  step key s
  step type 0.25
  step key Tab
  step type 0.01
  step key Enter
  step wait 200
  step key Space
  step wait 1000
  step key Space
  step wait 4000
  step key m
  step click 471 87
  step click 340 100
  step click 100 300
  step key h
  step wait 100
  step key x
  step key p
  step wait 4000
  step key r
  step key h
  step wait 100
  step key Enter
  step key o
  step type 2
  step key Tab
  step type 3
  step key Enter
  step key g
  step wait 8000
  step key r
  step key q
}

replay_step() {
  case $1 in
    wait) echo "wait $2" ;;
    key) echo "key $2" ;;
    type) echo "type $2" ;;
    click) echo "click $2 $3" ;;
  esac
}

write_run_script() {
  step() { replay_step "$@"; }
  run_steps >"$1"
}

# ---------------------------------------------------------------- the window

start_xvfb() {
  [[ -z $xvfb_pid ]] || return 0
  need Xvfb xdotool import convert compare
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  [[ -s $work/display ]] || {
    echo "figures.sh: Xvfb did not start" >&2
    exit 1
  }
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
}

window=""
scale=1

# Starts the program (under the command words given first, if any) and waits for its window.
# PROGRAM (default: projectile) names another program of the same window title, started
# with the word PROGRAM_ARG if set.
start_program() {
  "$@" "${PROGRAM:-$build/projectile}" ${PROGRAM_ARG:+"$PROGRAM_ARG"} </dev/null >"$work/program.log" 2>&1 &
  program_pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  [[ -n $window ]] || {
    echo "figures.sh: no window appeared" >&2
    exit 1
  }
  local geometry
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: *//p')
  scale=$((${geometry%x*} / 640))
  xdotool windowfocus --sync "$window"
  sleep 1 # start-up drawing done
}

# After Quit: the program must end by itself.
end_program() {
  for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "figures.sh: the program did not end after Quit; the steps went wrong" >&2
    exit 1
  fi
  wait "$program_pid" || true
  program_pid=""
}

xdotool_key() {
  case $1 in
    Enter) echo Return ;;
    Esc) echo Escape ;;
    Space) echo space ;;
    *) echo "$1" ;;
  esac
}

window_step() {
  case $1 in
    wait) sleep "$(awk -v t="$2" 'BEGIN { print t / 2000 + 0.05 }')" ;;
    key) xdotool key "$(xdotool_key "$2")" ;;
    type) xdotool type --delay 20 "$2" ;;
    click)
      xdotool mousemove --window "$window" $(($2 * scale + scale / 2)) $(($3 * scale + scale / 2)) \
        click 1
      xdotool mousemove 0 0
      ;;
  esac
  sleep 0.05
}

# ---------------------------------------------------------------- idle

cpu_ticks() {
  local stat
  stat=$(<"/proc/$program_pid/stat")
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

window_picture() {
  import -window "$window" "$work/$1.png"
}

same_pictures() {
  [[ $(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1) == 0 ]]
}

# Every time a thread of the program went to sleep or was put off the processor: each one
# is a wake-up.
wake_ups() {
  cat /proc/"$program_pid"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'
}

threads() {
  awk '/^Threads:/ { print $2 }' "/proc/$program_pid/status"
}

# "CPU WAKE-UPS THREADS" while the program waits, over measure_seconds: CPU in per cent of
# one core, wake-ups a second, threads at the end.
idle_cpu() {
  local before after wakes_before wakes_after
  before=$(cpu_ticks)
  wakes_before=$(wake_ups)
  sleep "$measure_seconds"
  after=$(cpu_ticks)
  wakes_after=$(wake_ups)
  awk -v t=$((after - before)) -v w=$((wakes_after - wakes_before)) -v hz="$(getconf CLK_TCK)" \
    -v s="$measure_seconds" -v n="$(threads)" 'BEGIN { printf "%.2f %.1f %d", 100 * t / hz / s, w / s, n }'
}

report_idle() {
  local cpu wakes count
  read -r cpu wakes count <<<"$2"
  printf '  %-44s %6s %%  %6s /s  %3s\n' "$1" "$cpu" "$wakes" "$count"
}

# The floor beside the waits: idle-floor, blocked (block) or redrawing at 2 Hz (blink).
report_floor() {
  need_file "$build/bench/idle-floor"
  PROGRAM="$build/bench/idle-floor" PROGRAM_ARG=$1 start_program
  report_idle "$2" "$(idle_cpu)"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

figure_idle() {
  start_xvfb
  idle_waits
  report_floor block "floor: blocked in SDL_WaitEvent"
  report_floor blink "floor: a cursor redrawn at 2 Hz"
  rm -f "$work/disk-audio.raw"
  echo "the same with a sound device (SDL's disk driver):"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/disk-audio.raw idle_waits
  echo "  bytes sent to the sound device in all those waits: $(stat -c %s "$work/disk-audio.raw" 2>/dev/null || echo 0)"
}

idle_waits() {
  start_program
  printf '  %-44s %8s  %9s  %s\n' "wait, over $measure_seconds s each" "CPU" "wake-ups" "threads"
  report_idle "main menu" "$(idle_cpu)"
  xdotool key s
  sleep 0.5
  report_idle "data screen, blinking cursor" "$(idle_cpu)"
  xdotool key Return
  sleep 0.3
  xdotool key space
  sleep 0.3
  window_picture paused-before
  local paused
  paused=$(idle_cpu)
  window_picture paused-after
  xdotool key space
  sleep 3
  window_picture resumed
  if same_pictures paused-before paused-after && ! same_pictures paused-after resumed; then
    report_idle "paused animation" "$paused"
  else
    report_idle "paused animation (NOT seen paused)" "$paused"
  fi
  report_idle "graph menu after the animation" "$(idle_cpu)"
  xdotool key m
  sleep 0.5
  report_idle "measure mode" "$(idle_cpu)"
  xdotool mousemove --window "$window" $((100 * scale)) $((300 * scale)) click 1
  xdotool mousemove 0 0
  sleep 0.3
  xdotool key h
  sleep 0.5
  report_idle "help screen (graph menu's)" "$(idle_cpu)"
  xdotool key x
  sleep 0.3
  xdotool key r
  sleep 0.3
  xdotool key q
  end_program
}

# ---------------------------------------------------------------- latency

# One spinning process a core, for the loaded figures; spin_pids holds them.
spin_pids=()
start_spinning() {
  for _ in $(seq "$(nproc)"); do
    bash -c 'while :; do :; done' &
    spin_pids+=($!)
  done
}

stop_spinning() {
  [[ ${#spin_pids[@]} -gt 0 ]] || return 0
  kill "${spin_pids[@]}" 2>/dev/null || true
  wait "${spin_pids[@]}" 2>/dev/null || true
  spin_pids=()
}

figure_latency() {
  start_xvfb
  need_file "$build/bench/figures-probe"
  need_file "$build/bench/idle-floor"
  printf 'wait 100\nshot %s/menu.png\n' "$work" >"$work/menu.txt"
  "$build/projectile-replay" --date "$(date +%F)" "$work/menu.txt" >/dev/null
  convert "$work/menu.png" "rgb:$work/menu.rgb"
  echo "quiet machine:"
  "$build/bench/figures-probe" "$work/menu.rgb" 9 30 "$build/projectile" 5 30 2>/dev/null </dev/null
  echo "floor (idle-floor showing the same first menu):"
  FLOOR_PICTURE=$work/menu.rgb "$build/bench/figures-probe" "$work/menu.rgb" 9 0 \
    "$build/bench/idle-floor" 2>/dev/null </dev/null | sed 's/; target 100 ms//'
  echo "loaded machine (one spinning process a core):"
  trap 'stop_spinning; cleanup' EXIT
  start_spinning
  "$build/bench/figures-probe" "$work/menu.rgb" 1 30 "$build/projectile" 5 30 2>/dev/null </dev/null |
    grep -v '^start to'
  stop_spinning
}

# ---------------------------------------------------------------- alloc

# Names the part of our code behind each recorded allocation: the first caller (inlined
# ones included) whose source is ours, past the counter itself. Prints one line a phase:
# "run N PARTS" and "startup N PARTS", PARTS counting N by part.
attribute_allocations() {
  local log=$1 program=$2
  local base size kind
  base=$(awk '$1 == "base" { print $2 }' "$log")
  size=$(stat -c %s "$program")
  # Return addresses made relative to the program's file, one before the return.
  : >"$work/records"
  while read -r -a words; do
    kind=${words[0]}
    [[ $kind == startup || $kind == run ]] || continue
    local first=1 line=$kind offset i
    [[ $kind == run ]] && first=2
    for ((i = first; i < ${#words[@]}; i++)); do
      offset=$((words[i] - base - 1))
      ((offset >= 0 && offset < size)) && line+=$(printf ' 0x%016x' "$offset")
    done
    echo "$line" >>"$work/records"
  done <"$log"
  tr ' ' '\n' <"$work/records" | grep '^0x' | sort -u >"$work/pcs" || true
  addr2line -a -i -e "$program" <"$work/pcs" >"$work/lines"
  awk -v src="$source_dir/" '
    function part(file) {
      if (index(file, src) != 1) return ""
      file = substr(file, length(src) + 1)
      if (file ~ /^app\//) return "app/"
      if (file ~ /^toolkit\//) return "toolkit/"
      if (file ~ /^platform\/hosts\//) return "host"
      if (file ~ /^platform\//) return "platform/"
      if (file ~ /^tools\//) return "replay tool"
      return ""
    }
    FNR == NR {
      if ($1 ~ /^0x/) { pc = $1; next }
      sub(/:.*/, "", $1)
      if (!(pc in owner) && part($1) != "") owner[pc] = part($1)
      next
    }
    {
      who = "elsewhere"
      for (i = 2; i <= NF; i++) if ($i in owner) { who = owner[$i]; break }
      count[$1, who]++
      total[$1]++
    }
    END {
      n = split("app/,toolkit/,platform/,host,replay tool,elsewhere", parts, ",")
      for (k = 1; k <= 2; k++) {
        phase = k == 1 ? "run" : "startup"
        line = ""
        for (p = 1; p <= n; p++) line = line (p > 1 ? ", " : "") parts[p] " " (count[phase, parts[p]] + 0)
        print phase, total[phase] + 0, line
      }
    }' "$work/lines" "$work/records"
}

count_allocations() {
  ALLOC_COUNT_LOG=$2 "$build/bench/projectile-replay-alloc" "$1" >/dev/null
}

# "LABEL: N (PARTS)" for one phase of attribute_allocations' lines.
phase_line() {
  awk -v phase="$1" -v label="$2" '$1 == phase { n = $2; $1 = ""; $2 = ""; sub(/^  */, ""); printf "  %s: %d (%s)\n", label, n, $0 }'
}

figure_alloc() {
  need addr2line
  local program="$build/bench/projectile-replay-alloc"
  need_file "$program"
  write_run_script "$work/run.txt"
  count_allocations "$work/run.txt" "$work/alloc.log"
  attribute_allocations "$work/alloc.log" "$program" >"$work/alloc.txt"
  echo "heap allocations, replayed run (Set data, Graphs, Measure, Help, Options; no shots):"
  phase_line run "after start-up" <"$work/alloc.txt"
  phase_line startup "during start-up" <"$work/alloc.txt"
  echo "  the replay tool's own, outside the graphics mode: $(awk '$1 == "outside" { print $2 }' "$work/alloc.log")"
  echo "  target: 0 after start-up for app/ and toolkit/"
  # The counter sees allocations where there are some: a screen shot has libpng allocate.
  printf 'wait 100\nshot %s/check.png\nkey q\n' "$work" >"$work/shot.txt"
  count_allocations "$work/shot.txt" "$work/shot.log"
  attribute_allocations "$work/shot.log" "$program" | phase_line run "check, a run with one screen shot, after start-up"
}

# ---------------------------------------------------------------- memory

peak_kib() {
  awk '{ printf "%.1f MiB", $1 / 1024 }' "$1"
}

figure_memory() {
  need /usr/bin/time
  write_run_script "$work/run.txt"
  /usr/bin/time -f %M -o "$work/replay.rss" "$build/projectile-replay" "$work/run.txt" >/dev/null
  start_xvfb
  start_program /usr/bin/time -f %M -o "$work/window.rss"
  step() { window_step "$@"; }
  run_steps
  end_program
  echo "peak memory (maximum resident set) for the run (Set data, Graphs, Measure, Help, Options):"
  echo "  projectile (window, under Xvfb)  $(peak_kib "$work/window.rss")"
  echo "  projectile-replay                $(peak_kib "$work/replay.rss")"
}

# ---------------------------------------------------------------- motion and save

# Runs a benchmark program of BUILD_DIR/bench, 5 repetitions, and prints for each of the
# two benchmarks named (the program's, then its floor) the median CPU time a run and, when
# the benchmark counts them, the file's bytes, with the program's over the floor's.
benchmark_beside_floor() {
  local program=$1 ours=$2 floor=$3 unit=$4
  need_file "$build/bench/$program"
  (cd "$work" && "$build/bench/$program" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null) >"$work/$program.json"
  python3 - "$work/$program.json" "$ours" "$floor" "$unit" <<'PYTHON'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
ours, floor, unit = runs[sys.argv[2]], runs[sys.argv[3]], sys.argv[4]
scale = {"us": 1e-3, "ms": 1e-6}[unit] * {"ns": 1, "us": 1e3, "ms": 1e6}[ours["time_unit"]]
for name, b in ((sys.argv[2], ours), (sys.argv[3], floor)):
    line = f"  {name:28} {b['cpu_time'] * scale:9.2f} {unit}"
    if "bytes" in b:
        line += f"  {b['bytes']:8.0f} bytes"
    print(line)
line = f"  program over floor: time {ours['cpu_time'] / floor['cpu_time']:.2f} times"
if "bytes" in ours:
    line += f", size {ours['bytes'] / floor['bytes']:.2f} times"
print(line)
PYTHON
}

figure_motion() {
  echo "one computation of the motion (RK4, Newton drag, 199 steps), median of 5, CPU time:"
  benchmark_beside_floor motion_bench ComputeMotionRungeKutta4 PlainLoopRungeKutta4 us
  echo "  target: within 1.1 times the floor"
}

figure_save() {
  echo "a saved picture of the graphs after the default run, median of 5, CPU time and size:"
  benchmark_beside_floor save_bench ProgramSave PlainPaletteSave ms
  echo "  target: time and size each within 1.3 times the floor"
}

# ---------------------------------------------------------------- the figures

if [[ $figure != motion && $figure != save ]]; then
  need_file "$build/projectile"
  need_file "$build/projectile-replay"
fi
case $figure in
  idle) figure_idle ;;
  latency) figure_latency ;;
  alloc) figure_alloc ;;
  memory) figure_memory ;;
  motion) figure_motion ;;
  save) figure_save ;;
  all)
    figure_motion
    figure_save
    figure_latency
    figure_alloc
    figure_memory
    figure_idle
    ;;
esac
