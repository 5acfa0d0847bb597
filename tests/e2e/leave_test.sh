#!/usr/bin/env bash
# Every way out of the game gives the terminal back: quitting with F8 and "y", SIGINT (sent, and
# typed as Ctrl-C), SIGTERM, SIGHUP, and the terminal itself going away (tmux kill-pane).  Each
# time the game ends within two seconds, by the signal it was sent, and the terminal modes are
# those it started with (echo and canonical mode on), off the alternate screen, with the cursor
# showing.
source "$(dirname "$0")/lib.sh"
e2e_start leave "$@"

# Each case runs in a window of its own under a small non-interactive wrapper, which notes the
# terminal modes before and after the game (an interactive shell would mend them itself after a
# signal and so hide a fault), and the game's exit status.
# In the case "hangup" the wrapper dies of the hang-up like a login shell, so that the system
# hangs up the game too; elsewhere it outlives it.
cat >"$work/run.sh" <<EOF
trap : INT TERM
[ "\$1" = hangup ] || trap : HUP
stty -a > "$work/before.\$1"
XDG_STATE_HOME="$work/state.\$1" sh -c 'echo \$\$ > "\$1"; exec "\$2" 1' sh "$work/pid.\$1" "$build/bourse-seeded"
echo \$? > "$work/status.\$1"
stty -a > "$work/after.\$1"
echo "ENDED \$1"
read -r _
EOF

start_case() {
  pane=$1
  tm new-window -d -n "$1" \
    "env -i HOME=$work PATH=$PATH LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color bash $work/run.sh $1"
  poll 50 test -s "$work/pid.$1" || fail "$1: the game did not start"
  pid=$(cat "$work/pid.$1")
}

# The game has ended within two seconds of the cause, by the given exit status, and the terminal
# is as it was.
check_ended() {
  local name=$1 status=$2
  poll 20 process_gone "$pid" || fail "$name: the game is still running two seconds later"
  wait_for "ENDED $name" 30 || fail "$name: the wrapper did not go on after the game"
  [ "$(cat "$work/status.$name")" = "$status" ] ||
    fail "$name: exit status $(cat "$work/status.$name"), not $status"
  [ "$(flag alternate_on)" = 0 ] || fail "$name: still on the alternate screen"
  [ "$(flag cursor_flag)" = 1 ] || fail "$name: the cursor is hidden"
  modes_of "$work/after.$name" | grep -qx echo || fail "$name: echo is off"
  modes_of "$work/after.$name" | grep -qx icanon || fail "$name: canonical mode is off"
  diff <(modes_of "$work/before.$name") <(modes_of "$work/after.$name") ||
    fail "$name: the terminal modes changed"
}

tm new-session -d -s t -x 80 -y 43 -n idle "sleep 600" || fail "tmux did not start"

# Quitting from the main screen.
start_case quit
play_setup Ann n
tm send-keys -t "$pane" F8
wait_for "Do you really want to quit?" || fail "quit: F8 did not ask"
tm send-keys -t "$pane" y
check_ended quit 0

# The signals, each where the game happens to be: on the main screen (cursor hidden), at the
# quit question, in the middle of typing a name (cursor showing).
start_case int
play_setup Ann n
kill -INT "$pid"
check_ended int 130

start_case term
play_setup Ann Bob n
kill -TERM "$pid"
check_ended term 143

start_case hup
play_setup Ann n
tm send-keys -t "$pane" F8
wait_for "Do you really want to quit?" || fail "hup: F8 did not ask"
kill -HUP "$pid"
check_ended hup 129

start_case ctrlc
tm send-keys -t "$pane" x
answer "How many players?" 1
wait_for "Player # 1 's Name:?" || fail "ctrlc: no name asked"
tm send-keys -t "$pane" -l "Ann"
wait_for "Name:? Ann" || fail "ctrlc: the name is not echoed"
tm send-keys -t "$pane" C-c
check_ended ctrlc 130

# The terminal goes away under the game: once with the hang-up passed on to it, once with only
# its reads failing.
for name in hangup gone; do
  start_case "$name"
  play_setup Ann n
  tm kill-pane -t "$name"
  pane=idle
  poll 20 process_gone "$pid" || fail "$name: the game outlived its terminal by two seconds"
done
echo "leaving end-to-end: ok"
