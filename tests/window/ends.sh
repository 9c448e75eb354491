#!/usr/bin/env bash
# ends.sh - every way the program in its window can be ended from outside ends it as Quit
# does: exit code 0 and the window gone, soon (within the budget of xvfb.sh). Each case runs
# the program on a virtual X server of its own, waits for its window, brings it to one of its
# waits (the menu over the information screen, the data screen's editor, the animation) and
# (or a save, F12, whose user-dirs.dirs is a link to /dev/zero), and then ends it from outside: another X client destroys the window, the terminal hangs up
# (SIGHUP), Ctrl+C (SIGINT), kill (SIGTERM), or the X server goes away. Only the lost server
# is reported, by one line on standard error. Under nohup, a hang-up leaves it running.
#
# Usage: ends.sh PATH/TO/projectile WORK_DIR
# Exit: 0 every case ended as Quit does, 1 one did not, 77 skipped (a tool is missing).
# Needs: Xvfb, xdotool.
set -uo pipefail

program=${1:?usage: ends.sh PROJECTILE WORK_DIR}
work=${2:?usage: ends.sh PROJECTILE WORK_DIR}

title="Projectile motion with air resistance"
lost_line="projectile: the connection to the display was lost"

source "$(dirname "$0")/xvfb.sh"
require_tools "the Debian packages xvfb and xdotool, to end the program in a real window" \
  Xvfb xdotool

mkdir -p "$work/home/.config"
cd "$work" || exit 1
ln -sfn /dev/zero home/.config/user-dirs.dirs

program_pid=""
cleanup() {
  if [[ -n $program_pid ]]; then kill -KILL "$program_pid" 2>/dev/null; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null; fi
  wait 2>/dev/null
  program_pid=""
  xvfb_pid=""
}
trap cleanup EXIT


# Started as a job of its own (job control on), so that SIGINT reaches it as from a
# terminal: a job started in the background without job control ignores SIGINT.
start_program() {
  set -m
  HOME=$work/home XDG_CONFIG_HOME= "$program" </dev/null >program.out 2>program.err &
  program_pid=$!
  set +m
  window=$(timeout "$start_seconds" xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  [[ -n $window ]] || fail "$case: no window named \"$title\" appeared"
  xdotool windowfocus --sync "$window"
}

# The wait the program is in when it is ended: the menu needs nothing; the editor and the
# animation are reached with the menu's keys.
enter_wait() {
  case $1 in
    menu) ;;
    editor) xdotool key s ;;
    animation) xdotool key g ;;
    save) xdotool key F12 ;;
  esac
  sleep 0.5
}

end_from_outside() {
  case $1 in
    close) xdotool windowclose "$window" ;;
    lost) kill "$xvfb_pid" ;;
    HUP | INT | TERM) kill "-$1" "$program_pid" ;;
  esac
}

run_case() {
  case=$1
  local wait=$2 action=$3
  start_xvfb 1280x1024
  start_program
  enter_wait "$wait"
  end_from_outside "$action"
  await_end "$case: the program still ran $start_seconds s later"
  [[ $code -eq 0 ]] || fail "$case: exit code $code, not 0; standard error: $(cat program.err)"
  local lost
  lost=$(grep -c -x -F "$lost_line" program.err)
  if [[ $action == lost ]]; then
    [[ $lost -eq 1 ]] || fail "$case: standard error does not say once \"$lost_line\": $(cat program.err)"
  else
    [[ $lost -eq 0 ]] || fail "$case: a display lost was reported"
    [[ -z $(xdotool search --name "^$title\$" 2>/dev/null) ]] || fail "$case: the window is still there"
  fi
  echo "$case: ended with exit code 0"
  cleanup
}

#        name                  wait       action
run_case "window destroyed"    menu       close
run_case "window destroyed"    editor     close
run_case "SIGHUP"              menu       HUP
run_case "SIGINT"              editor     INT
run_case "SIGTERM"             animation  TERM
run_case "SIGTERM"             save       TERM
run_case "X server gone"       menu       lost
run_case "X server gone"       animation  lost

# Under nohup the terminal's hang-up is ignored, and stays so: the program runs on, and
# ends when its window is closed.
case="SIGHUP under nohup"
start_xvfb 1280x1024
nohup "$program" </dev/null >program.out 2>program.err &
program_pid=$!
window=$(timeout "$start_seconds" xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[[ -n $window ]] || fail "$case: no window named \"$title\" appeared"
kill -HUP "$program_pid"
sleep 1.5
kill -0 "$program_pid" 2>/dev/null || fail "$case: the hang-up ended the program"
xdotool windowclose "$window"
await_end "$case: the program still ran $start_seconds s after its window was closed"
[[ $code -eq 0 ]] || fail "$case: exit code $code, not 0"
echo "$case: ran on, and ended with its window"
cleanup
echo "every end from outside ends the program as Quit does"
