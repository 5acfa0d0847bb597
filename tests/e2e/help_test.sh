#!/usr/bin/env bash
# The help and the words around a game: the opening pause names itself with one line at the
# cursor of the shell's own screen; "?" and F9 lay the help over the main screen, PgDn, PgUp,
# the arrows and the digits move through it, and Esc gives back the main screen as it was; F8
# and "y" give the terminal back with one line that says the game is saved, under the opening
# line that stays on the shell's screen, or, where it cannot be saved, that it is not and why.
source "$(dirname "$0")/lib.sh"
e2e_start help "$@"
start_shell

opening="Bourse $(sed -n 's/^project(bourse VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt"): press any key to begin."
run_game 1
wait_for "$opening" 30 || fail "the opening pause does not say what it is"
[ "$(flag alternate_on)" = 0 ] || fail "the opening line is not on the shell's own screen"
# The shell's screen was cleared for the game: the line stands where the cursor was, on row 1.
row_is 1 "$opening" || fail "the opening line is not at the cursor"
play_setup Ann n
screen_has "? or F9: help" || fail "the main screen does not say that help is there"
before=$(screen_text)

tm send-keys -t "$pane" "?"
wait_for "Bourse help: The keys" || fail "? did not open the help"
screen_has "page 1 of" || fail "the first page does not say where it stands"
tm send-keys -t "$pane" NPage
wait_for "Bourse help: A year" || fail "PgDn did not go to the next page"
tm send-keys -t "$pane" PPage
wait_for "Bourse help: The keys" || fail "PgUp did not go back"
tm send-keys -t "$pane" Right Right
wait_for "Bourse help: Buying and margin" || fail "Right did not go to the next topic"
tm send-keys -t "$pane" 0
wait_for "Bourse help: Saved games" || fail "0 did not open the tenth topic"
tm send-keys -t "$pane" Escape
wait_row 43 "$key_bar" 50 || fail "Esc did not give the main screen back"
[ "$(screen_text)" = "$before" ] || fail "the main screen came back changed"

tm send-keys -t "$pane" F9
wait_for "Bourse help: The keys" || fail "F9 did not open the help"
tm send-keys -t "$pane" Space
wait_for "Bourse help: A year" || fail "Space did not go to the next page"
tm send-keys -t "$pane" 7
wait_for "Bourse help: The analyst" || fail "7 did not open the seventh topic"
tm send-keys -t "$pane" q
wait_row 43 "$key_bar" 50 || fail "q did not give the main screen back"
[ "$(screen_text)" = "$before" ] || fail "the main screen came back changed after F9"

# Escape and then "?", for a terminal that keeps F9 for itself.
tm send-keys -t "$pane" Escape "?"
wait_for "Bourse help: The keys" || fail "Esc ? did not open the help"
tm send-keys -t "$pane" Q
wait_row 43 "$key_bar" 50 || fail "Q did not give the main screen back"
[ "$(screen_text)" = "$before" ] || fail "the main screen came back changed after Esc ?"

tm send-keys -t "$pane" F8
wait_for "Do you really want to quit?" || fail "F8 did not ask"
tm send-keys -t "$pane" y
wait_prompt 50 || fail "the shell did not come back"
[ "$(flag alternate_on)" = 0 ] || fail "the terminal was left on the alternate screen"
screen_has "$opening" || fail "the opening line is gone from the shell's screen"
# The line (long enough to wrap with the folder's name) stands just before the prompt.
said=$(screen_text | sed '/^$/d' | sed '$d' | tr -d '\n')
[[ "$said" == *"The game is saved in $work/"*"; bourse continues it." ]] ||
  fail "the lines before the prompt do not say the game is saved: $said"

# Where no game can be saved (the state folder is a file), the line says that it is not, and why.
touch "$work/not-a-folder"
state_home="$work/not-a-folder" run_game 1
tm send-keys -t "$pane" x
wait_for "This game will not be saved:" 50 || fail "no notice that the game cannot be saved"
play_setup Ann n
tm send-keys -t "$pane" F8
wait_for "Do you really want to quit?" || fail "F8 did not ask the second time"
tm send-keys -t "$pane" y
wait_prompt 50 || fail "the shell did not come back the second time"
said=$(screen_text | sed '/^$/d' | sed '$d' | tr -d '\n')
[[ "$said" == *"The game is not saved: $work/not-a-folder/bourse/games: Not a directory." ]] ||
  fail "the lines before the prompt do not say why the game is not saved: $said"
echo "help end-to-end: ok"
