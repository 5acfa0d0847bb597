#!/usr/bin/env bash
# A game cut off and continued: played to year 3, its pane killed, started again and continued
# with "y", it shows the same main screen, and F5 then shows the same year 4 as the same game
# played without the interruption.  F8 and "y" leave the save for next time.
source "$(dirname "$0")/lib.sh"
e2e_start save "$@"

tm new-session -d -s t -x 80 -y 43 -n idle "sleep 600" || fail "tmux did not start"

# Starts the seeded game in a window of its own, saving in the given folder.
start_game() {
  pane=$1
  rm -f "$work/pid.$1"
  tm new-window -d -n "$1" "env -i HOME=$work PATH=$PATH LANG=C.UTF-8 LC_ALL=C.UTF-8 \
TERM=tmux-256color XDG_STATE_HOME=$2 sh -c 'echo \$\$ > $work/pid.$1; exec $build/bourse-seeded 5'"
  poll 50 test -s "$work/pid.$1" || fail "$1: the game did not start"
  pid=$(cat "$work/pid.$1")
}

# The game to be cut off: Ann, Bob and the computer, to year 3.
start_game cut "$work/cut"
play_setup Ann Bob y
next_year 2
next_year 3
sleep 0.3
at_year_3=$(screen_text)
ls "$work"/cut/bourse/games/*-ann-bob.json >/dev/null 2>&1 || fail "no save in $work/cut/bourse/games"
tm kill-pane -t cut
poll 20 process_gone "$pid" || fail "the game outlived its pane"

# Started again: the waiting game is offered and continued.
start_game again "$work/cut"
tm send-keys -t "$pane" x
wait_for "Continue this game (y/n)?" || fail "the saved game was not offered"
screen_has "Ann" && screen_has "Bob" || fail "the offer does not name the players"
screen_has "Year 3 of 5 years of play." || fail "the offer does not give the year"
tm send-keys -t "$pane" y
wait_main_screen
wait_for "This is year 3 ." || fail "the continued game is not in year 3"
sleep 0.3
[ "$(screen_text)" = "$at_year_3" ] || {
  diff <(echo "$at_year_3") <(screen_text)
  fail "the continued game's main screen is not the one it was cut off at"
}
next_year 4
sleep 0.3
continued_year_4=$(screen_text)

# The same game without the interruption.
start_game straight "$work/straight"
play_setup Ann Bob y
next_year 2
next_year 3
next_year 4
sleep 0.3
[ "$(screen_text)" = "$continued_year_4" ] || {
  diff <(echo "$continued_year_4") <(screen_text)
  fail "year 4 of the continued game differs from the uninterrupted game's"
}

# Quitting keeps the save.
pane=again
pid=$(cat "$work/pid.again")
tm send-keys -t "$pane" F8
wait_for "Do you really want to quit?" || fail "F8 did not ask"
tm send-keys -t "$pane" y
poll 30 process_gone "$pid" || fail "the game did not end on F8 and y"
grep -q '"year":4' "$work"/cut/bourse/games/*-ann-bob.json || fail "the save of year 4 is gone after F8"
echo "save: ok"
