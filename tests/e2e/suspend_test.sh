#!/usr/bin/env bash
# Ctrl-Z gives the terminal back to the shell (normal screen, cursor showing, typed keys echo);
# fg brings the game back with its screen drawn again in full, even over a cleared terminal, and
# with whatever was in progress still in progress: a name half typed, the main screen, the quit
# question.
source "$(dirname "$0")/lib.sh"
e2e_start suspend "$@"

screen_is() { [ "$(screen_text)" = "$1" ]; }

# Suspends the game, checks the shell has a normal terminal, and resumes it over a cleared screen;
# the screen must come back as it was, cursor included.
suspend_and_resume() {
  local what=$1 shown cursor
  shown=$(screen_text)
  cursor=$(flag cursor_flag)
  tm send-keys -t t C-z
  wait_for "Stopped" || fail "$what: Ctrl-Z did not suspend the game"
  [ "$(flag alternate_on)" = 0 ] || fail "$what: suspended, but still on the alternate screen"
  [ "$(flag cursor_flag)" = 1 ] || fail "$what: suspended, with the cursor hidden"
  tm send-keys -t t "clear; stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e echo | tr '\n' ' '; echo :modes" Enter
  wait_for "icanon echo :modes" || fail "$what: the shell's terminal modes are not normal"
  tm send-keys -t t "clear; fg" Enter
  poll 50 screen_is "$shown" || fail "$what: the screen was not drawn again on resume"
  [ "$(flag alternate_on)" = 1 ] || fail "$what: resumed off the alternate screen"
  [ "$(flag cursor_flag)" = "$cursor" ] || fail "$what: the cursor is not as it was"
  kill -0 "$pid" 2>/dev/null || fail "$what: the game is gone"
}

start_shell
run_game 1
pid=$(game_pid)
tm send-keys -t t x
answer "How many players?" 1
wait_for "Player # 1 's Name:?" || fail "no name asked"
tm send-keys -t t -l "Al"
wait_for "Name:? Al" || fail "the name is not echoed"
suspend_and_resume "typing a name"
tm send-keys -t t -l "ice"
type_line ""
answer "May I play too?" n
answer "How many years of play (1-60)?" 5
answer "wilder! (Must be 1 or above). ?" 5
answer "What's the annual income?" 0
wait_main_screen
[ "$(columns "$(row 28)" 46 52)" = " 1 Alic" ] || fail "the name typed around the suspension: '$(row 28)'"
main=$(screen_text)

suspend_and_resume "the main screen"
# Keys still act after the resume.
tm send-keys -t t F8
wait_for "Do you really want to quit?" || fail "F8 did not ask after the resume"
suspend_and_resume "the quit question"
tm send-keys -t t n
poll 50 screen_is "$main" || fail "the main screen did not come back after 'n'"

# Stopped from outside (SIGTSTP) and continued the same way.
kill -TSTP "$pid"
wait_for "Stopped" || fail "SIGTSTP did not suspend the game"
tm send-keys -t t "clear; fg" Enter
poll 50 screen_is "$main" || fail "the screen was not drawn again after SIGTSTP"

tm send-keys -t t F8
wait_for "Do you really want to quit?" || fail "F8 did not ask at the end"
tm send-keys -t t y
poll 20 process_gone "$pid" || fail "the game did not end on y"
wait_prompt || fail "no shell prompt after quitting"
echo "suspend end-to-end: ok"
