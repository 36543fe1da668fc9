#!/usr/bin/env bash
# The real program on a real X server (Xvfb, no window manager), driven the way a
# user drives it: real key events (xdotool), a clipboard owned by another program
# (xclip, which stays running as its owner), the Latin and the Russian keyboard
# layout, and the decimal comma of a Russian locale.
#
#   tests/x11/real_session_test.sh path/to/stavron
#
# Every step waits for the state it expects for a few seconds at most and fails
# with what it saw instead. Exits 77 (skipped) when Xvfb is not installed; every
# other missing tool is a failure, as scripts/deps.sh installs them all.
set -euo pipefail

program=${1:?usage: $0 path/to/stavron}
[ -x "$program" ] || { echo "FAIL: no program at $program"; exit 1; }

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed, so the real X session test did not run (scripts/deps.sh installs it)."
  exit 77
fi
for tool in xauth mcookie xdotool xclip setxkbmap xkbcomp timeout; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed (scripts/deps.sh installs it)"; exit 1; }
done

here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
start_x_server
setxkbmap -layout us
mkdir -m 700 "$work/runtime"
start_program 10 XDG_RUNTIME_DIR="$work/runtime"

clipboard() {
  xclip -o -selection clipboard 2>/dev/null || true
  printf x # keeps line breaks at the end
}

# Hands the clipboard to xclip, which owns it until the program takes it over.
own_clipboard() {
  printf '%s' "$1" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  pids+=($!)
  owned() { [ "$(clipboard)" = "$1x" ]; }
  wait_for 5 owned "$1" || fail "xclip did not take the clipboard"
}

# Waits until the clipboard holds exactly `expected`.
expect_clipboard() {
  local what=$1 expected=$2
  holds() { [ "$(clipboard)" = "$1x" ]; }
  if ! wait_for 5 holds "$expected"; then
    local got
    got=$(clipboard)
    fail "$what: expected $(printf %q "$expected"), the clipboard holds $(printf %q "${got%x}")"
  fi
  echo "ok: $what"
}

key() { xdotool key "$@"; }

nbsp=$'\302\240'

# As the window opens the claim has the focus.
own_clipboard "1${nbsp}500${nbsp}000,00"
key ctrl+v ctrl+c
expect_clipboard "an amount copied from a spreadsheet goes into the claim plain" "1500000,00"
key Tab ctrl+c
expect_clipboard "the duty of 1 500 000,00 read from the duty field" "30000"

# The Russian layout alone: the V and C keys carry М and С, and with no Latin
# layout behind them Qt reports the Cyrillic keys themselves (with us,ru and the
# group switched it would report V and C). xdotool types М and С with the V and C
# keys as long as the keymap has them there.
setxkbmap -layout ru
xkbcomp -xkb "$DISPLAY" "$work/keymap" 2>/dev/null || fail "xkbcomp could not read the keymap"
grep -A 3 'key <AB04>' "$work/keymap" | grep -q 'Cyrillic_em' || fail "the V key does not carry М after setxkbmap"
own_clipboard "2${nbsp}000${nbsp}000,00"
key shift+Tab ctrl+Cyrillic_em ctrl+Cyrillic_es
expect_clipboard "Ctrl+М pastes and Ctrl+С copies under the Russian layout" "2000000,00"
key Tab ctrl+Cyrillic_es
expect_clipboard "the duty of 2 000 000,00 read with Ctrl+С" "35000"
own_clipboard "1,500,000.00"
key shift+Tab ctrl+Cyrillic_em ctrl+Cyrillic_es
expect_clipboard "an amount written with commas and a point goes in plain" "1500000,00"
key Tab ctrl+Cyrillic_es
expect_clipboard "the duty of 1,500,000.00" "30000"

# F10 opens the menu and Escape brings the keyboard straight back to the field:
# the next key edits the claim instead of being lost on the menu bar. The next
# key comes once the menu has gone from the screen, as a person's does: until
# then the open menu holds the keyboard, and the X server hands it what is typed.
windows_shown() { [ "$(xdotool search --onlyvisible --class '^Stavron$' | wc -l)" -eq "$1" ]; }
key shift+Tab F10
wait_for 5 windows_shown 2 || fail "F10 opened no menu"
key Escape
wait_for 5 windows_shown 1 || fail "Escape did not close the menu"
key BackSpace ctrl+Cyrillic_es
expect_clipboard "after F10 and Escape the next key edits the claim" "1500000,0"
key 0 Tab

# The page keys, still under the Russian layout. Each copy reads the first field
# of the page the keys lead to, and would read another text had they failed: the
# summary page's first field holds the duty, the refund page's the claim.
key shift+Tab ctrl+Cyrillic_es
expect_clipboard "the claim read again" "1500000,00"
key ctrl+Tab ctrl+Cyrillic_es
expect_clipboard "Ctrl+Tab from the claim shows the summary page, in its duty field" "30000"
key ctrl+Next ctrl+Cyrillic_es
expect_clipboard "Ctrl+PgDn shows the refund page, in its claim field" "1500000,00"
key ctrl+Prior ctrl+Cyrillic_es
expect_clipboard "Ctrl+PgUp goes back to the summary page" "30000"

# Back to the Latin layout, and with Ctrl+Shift+Tab to the first page: its claim is
# the first field, and the mass list's input is six Tab stops further (the duty,
# the court, the instance, the two special cases; the payer is disabled at the
# first instance). Only there does a copy give a column of duties.
setxkbmap -layout us
own_clipboard "1${nbsp}500${nbsp}000,00"$'\r\n'"2${nbsp}000${nbsp}000,00"
key ctrl+shift+Tab Tab Tab Tab Tab Tab Tab ctrl+v Tab ctrl+c
expect_clipboard "a pasted column of amounts is priced line by line" $'30000\r\n35000\r\n'

# A column in the English format, as a spreadsheet copies it (a line break after
# every cell): each cell is one whole amount. Ctrl+A and Ctrl+V replace the list.
own_clipboard $'1,500,000.50\n2,000,000\n'
key shift+Tab ctrl+a ctrl+v ctrl+c
expect_clipboard "a column in the English format goes in as whole amounts" $'1500000,50\r\n2000000'
key Tab ctrl+a ctrl+c
expect_clipboard "the duties of the English column" $'30000\r\n35000\r\n'

# The round trip, under the Russian layout (Ctrl+Ф selects all): a column with an
# empty and a text cell, pasted over the list, and the results copied back. Each
# result must stand on its cell's row, an empty one beside the cells without an
# amount, so that pasted beside the column it lines up row for row.
setxkbmap -layout ru
cells=("150000" "" "не указана" "1${nbsp}500${nbsp}000,00" "300001" "2000000")
duties=("5500" "" "" "30000" "10000,03" "35000")
column=$(printf '%s\n' "${cells[@]}")$'\n'
own_clipboard "$column"
key shift+Tab ctrl+Cyrillic_ef ctrl+Cyrillic_em Tab ctrl+Cyrillic_ef ctrl+Cyrillic_es
# The result list copies every line with its line break: one per cell, in order.
expected=$(printf '%s\r\n' "${duties[@]}"; printf x)
expect_clipboard "the results of a column with an empty and a text cell line up with its rows" "${expected%x}"

echo "PASS"
