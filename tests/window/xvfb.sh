# xvfb.sh - what the window tests share, sourced by each: the tools they need, the
# sanitizers' view of the system libraries, a virtual X server of their own, and the time
# budgets, set for a machine busy with other work.
#
# Usage: source it after setting `work` (the test's folder); then
#   require_tools "the Debian packages ..." TOOL...   (exit 77 when one is missing)
#   start_xvfb WIDTHxHEIGHT                          (exports DISPLAY, sets xvfb_pid)
#   await_end MESSAGE          (the program started as program_pid ended: sets code)
# and call fail MESSAGE to end the test. The test's own EXIT trap ends xvfb_pid.

start_seconds=60  # the longest the X server, a window or the end of the program may take

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Skips the test, naming what to install, when a tool is not on PATH.
require_tools() {
  local packages=$1
  shift
  local missing=() tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "SKIPPED: ${missing[*]} not found; install $packages (./setup.sh test does)"
    exit 77
  fi
}

# In a sanitizer build, leaks inside the system libraries that SDL loads are not ours.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan-system-libraries.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

xvfb_pid=""

start_xvfb() {
  rm -f xvfb.display  # a number left by an earlier run would name a server that is gone
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>xvfb.display >xvfb.log 2>&1 &
  xvfb_pid=$!
  for _ in $(seq $((start_seconds * 10))); do
    [[ -s xvfb.display ]] && break
    sleep 0.1
  done
  [[ -s xvfb.display ]] || fail "Xvfb did not start: $(cat xvfb.log)"
  DISPLAY=":$(head -n 1 xvfb.display)"
  export DISPLAY
}

# Waits for the program (program_pid) to end and sets code to its exit code; fails with the
# message when it still runs start_seconds later.
await_end() {
  for _ in $(seq $((start_seconds * 10))); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null && fail "$1"
  wait "$program_pid"
  code=$?
  program_pid=""
}
