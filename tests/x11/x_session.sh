# shellcheck shell=bash
# The setting the tests of the real program share: a work folder, an X server of
# their own (Xvfb, no window manager) and the program on it with a Russian locale.
# Sourced by those tests after `set -euo pipefail`; `program` names the program.

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAIL: $*"
  if [ -s "$work/program.log" ]; then
    echo "--- the program's output:"
    cat "$work/program.log"
  fi
  exit 1
}

# Runs the command every tenth of a second until it succeeds, for `seconds` at most.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# The X server, on the first free display, which it names once it is ready.
start_x_server() {
  export XAUTHORITY="$work/Xauthority"
  local cookie
  cookie=$(mcookie)
  # The server takes every cookie of its file, whatever display the entry names.
  : >"$XAUTHORITY"
  xauth -q add :0 . "$cookie"
  # Without -noreset the server would start afresh, with the default keymap,
  # whenever its last client had left.
  Xvfb -displayfd 3 -auth "$XAUTHORITY" -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  display_known() { grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; }
  wait_for 10 display_known || fail "Xvfb named no display: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"
  xauth -q add "$DISPLAY" . "$cookie"
}

# The program, with the decimal comma of a Russian locale, the variables given
# (NAME=value) added to its environment; waits `seconds` at most for its window,
# named then in `window`, and gives it the keyboard. Under AddressSanitizer strict
# string checks are off for it: libxkbcommon-x11 copies the keymap's names with
# strndup from reply buffers that end without a NUL, which the strict check takes
# for an overflow although strndup reads no further than it is told.
start_program() {
  local seconds=$1
  shift
  local asan_options=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0
  env -u LC_ALL -u LC_NUMERIC -u LC_MESSAGES -u LANGUAGE LANG=ru_RU.UTF-8 QT_QPA_PLATFORM=xcb \
    ASAN_OPTIONS="$asan_options" "$@" "$program" >"$work/program.log" 2>&1 &
  pids+=($!)
  program_pid=$!
  # Found by its class: xdotool matches titles only in the legacy WM_NAME, which Qt
  # writes in the encoding of the C library's locale, and where ru_RU.UTF-8 is not
  # installed that garbles the Cyrillic title.
  window=$(timeout "$seconds" xdotool search --sync --onlyvisible --class '^Stavron$' | head -n 1) ||
    fail "the window did not appear"
  [ -n "$window" ] || fail "the window did not appear"
  # No window manager runs: the keyboard goes to the window by hand.
  timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the keyboard"
}
