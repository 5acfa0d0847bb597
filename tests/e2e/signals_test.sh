#!/usr/bin/env bash
# Signals the game has no use for still give the terminal back: each signal whose default action
# ends the program leaves the terminal as it was (the same modes, off the alternate screen, the
# cursor showing) and ends the game by that very signal, so its exit status says which.  A
# hang-up that the parent set to be ignored (nohup) stays ignored: the game plays on.
source "$(dirname "$0")/lib.sh"
e2e_start signals "$@"
wrapped_cases

# On the main screen (cursor hidden) or in the middle of the set-up (a prompt, cursor showing).
for signal in USR1 USR2 ALRM SEGV BUS FPE ILL PIPE XCPU; do
  name=$(tr 'A-Z' 'a-z' <<<"$signal")
  start_case "$name"
  case $signal in
    SEGV | FPE | PIPE)
      tm send-keys -t "$pane" x
      wait_for "How many players?" || fail "$name: no player count asked"
      ;;
    *) play_setup Ann n ;;
  esac
  kill "-$signal" "$pid"
  check_ended "$name" $((128 + $(kill -l "$signal")))
done

# Under nohup: the hang-up is ignored, and the game ends only when the players quit.
start_case nohup
play_setup Ann n
kill -HUP "$pid"
tm send-keys -t "$pane" F8
wait_for "Do you really want to quit?" || fail "nohup: the game did not outlive the hang-up"
tm send-keys -t "$pane" y
check_ended nohup 0
echo "signals end-to-end: ok"
