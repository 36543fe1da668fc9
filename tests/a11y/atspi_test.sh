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

source "$here/../x11/x_session.sh"
start_x_server

# A session bus of the test's own, and the accessibility bus on it, as a desktop
# session starts them.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 4>"$work/bus" 5>"$work/bus.pid" ||
  fail "no session bus"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_PID=$(head -n 1 "$work/bus.pid")
pids+=("$DBUS_SESSION_BUS_PID")
"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
bus_up() { dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; }
wait_for 10 bus_up || fail "the accessibility bus did not start: $(cat "$work/atspi.log")"

# Leaks of the buses' libraries at exit are theirs, not the program's.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" start_program 20 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

timeout 300 /usr/bin/python3 "$here/atspi_checks.py" || fail "the checks above"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended during the checks"
echo "all checks passed"
