#!/usr/bin/env bash
# Every way out of the game gives the terminal back: quitting with F8 and "y", SIGINT (sent, in
# the opening pause too, and typed as Ctrl-C), SIGTERM, SIGHUP, and the terminal itself going
# away (tmux kill-pane).  Each time the game ends within two seconds, by the signal it was sent,
# and the terminal modes are those it started with (echo and canonical mode on), off the
# alternate screen, with the cursor showing.
source "$(dirname "$0")/lib.sh"
e2e_start leave "$@"

wrapped_cases

# Ended in the opening pause, while the line that names it is on the terminal's own screen and
# the keys are read unechoed: the modes come back all the same, and the line stays.
start_case opening
wait_for "press any key to begin." 30 || fail "opening: the opening line did not come"
kill -INT "$pid"
check_ended opening 130
screen_has "press any key to begin." || fail "opening: the opening line is gone"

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
