#!/usr/bin/env bash
# The curses terminal end to end: console-check in an 80x43 tmux window shows a framed, coloured
# line, names a function key pressed (through terminfo and as Escape then a digit), gives the
# terminal to the shell on Ctrl-Z and draws its page again on resume, and when it is killed with
# SIGTERM the shell gets its terminal back: the full-screen page is left and typed keys echo
# again.
set -u
build=${1:?usage: console_test.sh BUILD_DIR}
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed; skipped (install it with: sudo apt-get install -y tmux)"
  exit 77
fi

work=$(mktemp -d)
# A private tmux server whose socket goes away with the scratch folder.
socket="$work/tmux.socket"
tm() { LC_ALL=C.UTF-8 tmux -S "$socket" "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  tm capture-pane -p -t t 2>/dev/null
  exit 1
}

# Waits up to ten seconds for a fixed text on the screen.
wait_for() {
  for _ in $(seq 100); do
    tm capture-pane -p -t t | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# True when the shell waits for a command: its prompt alone on the last line written (a prompt
# with a command behind it is the echo of an earlier line).
shell_waits() { [ "$(tm capture-pane -p -t t | sed '/^$/d' | tail -n 1)" = 'READY$' ]; }
wait_prompt() {
  for _ in $(seq 100); do
    shell_waits && return 0
    sleep 0.1
  done
  return 1
}

tm new-session -d -s t -x 80 -y 43 "env -i HOME=$work HISTFILE=/dev/null PATH=$PATH LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color bash --norc --noprofile -i" ||
  fail "tmux did not start"
tm send-keys -t t "PS1='READY\$ '" Enter
wait_prompt || fail "no shell prompt"
tm send-keys -t t "clear; sh -c 'echo \$\$ > $work/pid; exec $build/console-check'" Enter

wait_for "Bourse console check: yellow on blue" || fail "console-check did not draw its page"
[ "$(tm display -p -t t '#{alternate_on}')" = 1 ] || fail "not on the alternate screen"

# The frame: double-line corners and sides around the coloured line.
screen=$(tm capture-pane -p -t t)
row() { sed -n "$1p" <<<"$screen"; }
[[ "$(row 2)" == "  ╔══"*"══╗" ]] || fail "top of the frame: '$(row 2)'"
[[ "$(row 4)" == "  ║ Bourse console check: yellow on blue"*"║" ]] || fail "framed line: '$(row 4)'"
[[ "$(row 6)" == "  ╚══"*"══╝" ]] || fail "bottom of the frame: '$(row 6)'"

# Its colours: yellow (bright brown) on blue, not the ANSI colour of the same number; in their
# own tones on this 256-colour terminal (227 and 19).
coloured=$(tm capture-pane -p -e -t t | sed -n 4p)
grep -qE $'\e\\[38;5;227m(\e\\[[0-9;]*m)*\e\\[48;5;19mBourse|\e\\[48;5;19m(\e\\[[0-9;]*m)*\e\\[38;5;227mBourse' <<<"$coloured" ||
  fail "line 4 is not yellow on blue: $(cat -v <<<"$coloured")"

# Function keys: F5 as the terminal sends it, and Escape followed by 3 typed as two keys.
tm send-keys -t t F5
wait_for "key: F5" || fail "F5 not recognised"
tm send-keys -t t Escape
sleep 0.3
tm send-keys -t t 3
wait_for "key: F3" || fail "Escape then 3 not recognised as F3"

# Ctrl-Z hands the terminal to the shell; resumed, the page is drawn again.
tm send-keys -t t C-z
wait_for "Stopped" || fail "Ctrl-Z did not suspend console-check"
[ "$(tm display -p -t t '#{alternate_on}')" = 0 ] || fail "suspended, but still on the alternate screen"
tm send-keys -t t "clear; fg" Enter
wait_for "Bourse console check: yellow on blue" || fail "the page was not redrawn on resume"
tm send-keys -t t F7
wait_for "key: F7" || fail "keys are not read after resume"

# SIGTERM: the terminal is given back.
pid=$(cat "$work/pid")
kill -TERM "$pid" || fail "console-check is not running"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "console-check survived SIGTERM"
wait_prompt || fail "no shell prompt after SIGTERM"
[ "$(tm display -p -t t '#{alternate_on}')" = 0 ] || fail "the alternate screen was not left"
tm send-keys -t t "stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e echo | tr '\n' ' '; echo :modes" Enter
wait_for "icanon echo :modes" || fail "the terminal modes were not restored"
tm capture-pane -p -t t | grep -qF 'READY$ stty -a' || fail "typed keys do not echo"
# The 40x25 screen in the middle of the window, outside a UTF-8 locale: the frame in plain ASCII.
# q ends the program normally, and the shell has its screen back.
tm send-keys -t t "clear; LC_ALL=C LANG=C $build/console-check 40" Enter
wait_for "Console check 40" || fail "console-check 40 did not draw its page"
screen=$(tm capture-pane -p -t t)
# The grid starts (43 - 25) / 2 = 9 rows down and (80 - 40) / 2 = 20 columns in; the frame's top
# is its row 2, column 3: window row 11, after 22 blanks.
[[ "$(row 11)" == "$(printf '%22s')+===="*"====+" ]] || fail "ASCII frame, centred: '$(row 11)'"
[[ "$(row 13)" == "$(printf '%22s')| Console check 40"*"|" ]] || fail "centred line: '$(row 13)'"
tm send-keys -t t q
wait_prompt || fail "no shell prompt after q"
[ "$(tm display -p -t t '#{alternate_on}')" = 0 ] || fail "the alternate screen was not left after q"
echo "console end-to-end: ok"
