#!/usr/bin/env bash
# idle_cpu.sh - how much CPU the program in its window uses while it waits for a key in
# the main menu. Starts a virtual X server on a free display, runs the program in it,
# waits until its window is up and start-up has settled, then reads the CPU time of the
# process (user + system, from /proc/PID/stat) over the measuring time and prints it as
# a per cent of one core. The aim is at most 1 %.
#
# Usage: bench/idle_cpu.sh PATH/TO/projectile [SECONDS]   (SECONDS defaults to 10)
# Needs: Xvfb, xdotool.
set -euo pipefail

program=${1:?usage: idle_cpu.sh PATH/TO/projectile [SECONDS]}
seconds=${2:-10}
title="Projectile motion with air resistance"

xvfb_pid=""
program_pid=""
cleanup() {
  if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
}
trap cleanup EXIT

display=""
for n in $(seq 90 199); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
    display=$n
    break
  fi
done
[[ -n $display ]] || { echo "no free X display number" >&2; exit 1; }

Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -e /tmp/.X11-unix/X$display ]] && break
  sleep 0.1
done
[[ -e /tmp/.X11-unix/X$display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

"$program" </dev/null >/dev/null 2>&1 &
program_pid=$!
for _ in $(seq 100); do
  xdotool search --name "$title" >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --name "$title" >/dev/null 2>&1 || { echo "no window appeared" >&2; exit 1; }
sleep 2  # start-up drawing done: the program now waits in the main menu

# CPU ticks (user + system) of the process; the fields after the command name, which
# is in parentheses and may hold spaces.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$program_pid/stat")
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

before=$(cpu_ticks)
sleep "$seconds"
kill -0 "$program_pid" 2>/dev/null || { echo "the program ended while measured" >&2; exit 1; }
after=$(cpu_ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle CPU: %.2f %% of one core over %s s (aim: at most 1 %%)\n", 100 * t / hz / s, s }'
