#!/usr/bin/env bash
# The window changes size under the game.  Smaller than the screen needs: a notice of the size
# needed and the size now, nothing else, and the game lives on; big enough again: the screen
# comes back as it was.  A dialogue in progress (a name half typed, the quit question, a prompt
# in the message window) is still there afterwards and goes on.
source "$(dirname "$0")/lib.sh"
e2e_start resize "$@"

resize() { tm resize-window -t t -x "$1" -y "$2"; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the game is gone after: $*"; }
# The notice, read as running text (it may be broken over several lines in a narrow window).
notice_text() { screen_text | tr -s ' \n' '  '; }
notice_has() { notice_text | grep -qF -- "$1"; }
# Shrinks the window and checks the notice: both sizes, and no trace of the game.
expect_notice() {
  local columns=$1 rows=$2 needed=$3
  resize "$columns" "$rows"
  poll 50 notice_has "This window is $columns x $rows." ||
    fail "no notice of the window size $columns x $rows"
  notice_has "Bourse needs a window of $needed characters." ||
    fail "the notice at $columns x $rows does not give the size needed ($needed)"
  screen_has "F1-Port" && fail "the game shows through the notice at $columns x $rows"
  screen_has "═" && fail "frame characters show through the notice at $columns x $rows"
  alive "a window of $columns x $rows"
}
screen_is() { [ "$(screen_text)" = "$1" ]; }

start_shell
run_game 1
pid=$(game_pid)

# Half-way through a name.
tm send-keys -t t x
answer "How many players?" 1
wait_for "Player # 1 's Name:?" || fail "no name asked"
tm send-keys -t t -l "Al"
wait_for "Name:? Al" || fail "the name is not echoed"
asked=$(settled_screen)
expect_notice 30 20 "40 x 25"
expect_notice 12 12 "40 x 25"
# Keys pressed while the notice stands are dropped: nothing of them reaches the name.
tm send-keys -t t -l "zz"
sleep 0.3
resize 80 43
poll 100 screen_is "$asked" || fail "the name dialogue did not come back as it was (keys typed during the notice kept?)"
tm send-keys -t t -l "ice"
type_line ""
answer "May I play too?" n
answer "How many years of play (1-60)?" 5
answer "wilder! (Must be 1 or above). ?" 5
answer "What's the annual income?" 0
wait_main_screen
[ "$(columns "$(row 28)" 46 52)" = " 1 Alic" ] || fail "the name typed around the resize: '$(row 28)'"
main=$(settled_screen)
main_colours=$(tm capture-pane -p -e -t t)

# The main screen: too small in either direction, then a tiny window, then back.
expect_notice 79 43 "80 x 43"
expect_notice 80 42 "80 x 43"
expect_notice 50 20 "80 x 43"
resize 1 1
sleep 0.3
alive "a window of 1 x 1"
resize 80 43
poll 100 screen_is "$main" || fail "the main screen did not come back as it was"
[ "$(tm capture-pane -p -e -t t)" = "$main_colours" ] || fail "the main screen came back in other colours"

# A larger window shows the whole screen, every row as it was and in its place.
resize 100 50
poll 50 screen_has "$key_bar" || fail "no key bar in a 100 x 50 window"
big=$(screen_text)
bar_row=$(grep -nF -- "$key_bar" <<<"$big" | cut -d: -f1)
indent=$(row "$bar_row" "$big" | sed 's/F1-Port.*//')
indent=${indent% }
first=$((bar_row - 43))
[ "$first" -ge 0 ] || fail "the key bar is too high in the larger window"
for r in $(seq 43); do
  expected=$(row "$r" "$main")
  got=$(row $((first + r)) "$big")
  [ "$got" = "${expected:+$indent$expected}" ] || fail "row $r moved or changed in a larger window: '$got'"
done
resize 80 43
poll 100 screen_is "$main" || fail "the main screen did not come back from the larger window"

# The quit question on the 40-column screen.
tm send-keys -t t F8
wait_for "Do you really want to quit?" || fail "F8 did not ask"
asked=$(settled_screen)
expect_notice 39 25 "40 x 25"
resize 80 43
poll 100 screen_is "$asked" || fail "the quit question did not come back"
tm send-keys -t t n
poll 100 screen_is "$main" || fail "the main screen did not come back after 'n'"

# A prompt in the message window (the analyst's).
tm send-keys -t t F6
wait_for "visit with us?" || fail "F6 did not ask"
tm send-keys -t t -l 0
wait_for "visit with us? 0" || fail "the entry is not echoed"
asked=$(settled_screen)
expect_notice 60 30 "80 x 43"
resize 80 43
poll 100 screen_is "$asked" || fail "the analyst's prompt did not come back"
tm send-keys -t t Enter
poll 100 screen_is "$main" || fail "the main screen did not come back after the analyst"

tm send-keys -t t F8
wait_for "Do you really want to quit?" || fail "F8 did not ask at the end"
tm send-keys -t t y
poll 20 process_gone "$pid" || fail "the game did not end on y"
echo "resize end-to-end: ok"
