#!/usr/bin/env bash
# The real program as a screen reader meets it: on an X server (Xvfb) with its own
# session bus and accessibility bus (at-spi2-core), queried through AT-SPI by
# atspi_checks.py beside this file, with real key events (xdotool).
#
#   tests/a11y/atspi_test.sh path/to/stavron
#
# Exits 77 (skipped) when Xvfb is not installed; every other missing tool is a
# failure, as scripts/deps.sh installs them all.
set -euo pipefail

program=${1:?usage: $0 path/to/stavron}
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$program" ] || { echo "FAIL: no program at $program"; exit 1; }
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (scripts/deps.sh installs it)."
  exit 77
fi
launcher=/usr/libexec/at-spi-bus-launcher
for tool in xauth mcookie xdotool dbus-daemon dbus-send timeout; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed (scripts/deps.sh installs it)"; exit 1; }
done
[ -x "$launcher" ] || { echo "FAIL: at-spi2-core is not installed (scripts/deps.sh installs it)"; exit 1; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "FAIL: python3-pyatspi is not installed"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -n "${DBUS_SESSION_BUS_PID:-}" ]; then kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAIL: $*"
  [ -s "$work/program.log" ] && { echo "--- the program's output:"; cat "$work/program.log"; }
  exit 1
}

wait_for() {
  local tries=$(($1 * 10))
  shift
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

export XAUTHORITY="$work/Xauthority"
cookie=$(mcookie)
: >"$XAUTHORITY"
xauth -q add :0 . "$cookie"
Xvfb -displayfd 3 -auth "$XAUTHORITY" -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
pids+=($!)
display_known() { grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; }
wait_for 10 display_known || fail "Xvfb named no display: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
xauth -q add "$DISPLAY" . "$cookie"

# A session bus of the test's own, and the accessibility bus on it, as a desktop
# session starts them.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 4>"$work/bus" 5>"$work/bus.pid" ||
  fail "no session bus"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_PID=$(head -n 1 "$work/bus.pid")
"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
bus_up() { dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; }
wait_for 10 bus_up || fail "the accessibility bus did not start: $(cat "$work/atspi.log")"

# Leaks of the buses' libraries at exit are theirs, not the program's.
asan_options=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0:detect_leaks=0
env -u LC_ALL -u LC_NUMERIC -u LC_MESSAGES -u LANGUAGE LANG=ru_RU.UTF-8 QT_QPA_PLATFORM=xcb \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ASAN_OPTIONS="$asan_options" "$program" >"$work/program.log" 2>&1 &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --class '^Stavron$' | head -n 1) ||
  fail "the window did not appear"
[ -n "$window" ] || fail "the window did not appear"
timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the keyboard"

timeout 300 /usr/bin/python3 "$here/atspi_checks.py" || fail "the checks above"
kill -0 "${pids[-1]}" 2>/dev/null || fail "the program ended during the checks"
echo "all checks passed"
