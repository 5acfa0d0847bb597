#!/usr/bin/env bash
# A byte that is not valid in the locale (a Latin-1 e acute, 0xE9, sent to a UTF-8 game) is one
# key that no prompt takes, and the keys after it work at once: "2" and Enter answer the player
# count.  (The terminal library used to take the next 143 bytes into the broken character.)
# A whole UTF-8 character typed into a name is left out the same way.
source "$(dirname "$0")/lib.sh"
e2e_start high_bytes "$@"
start_shell
run_game 1

tm send-keys -t "$pane" x
wait_for "How many players?" || fail "no player count asked"
printf '\xe9' | tm load-buffer -b latin1 -
tm paste-buffer -b latin1 -t "$pane"
type_line 2
wait_for "Player # 1 's Name:?" 20 || fail "the keys after the byte 0xE9 were swallowed"
screen_has "How many players? 2" || fail "the player count is not shown as 2"

tm send-keys -t "$pane" -l "Ané"
printf '\xe9' | tm load-buffer -b latin1 -
tm paste-buffer -b latin1 -t "$pane"
type_line "e"
wait_for "Player # 2 's Name:?" 20 || fail "the name was not taken after the high bytes"
screen_has "Name:? Ane" || fail "the name is not Ane without its high bytes"
echo "high bytes end-to-end: ok"
