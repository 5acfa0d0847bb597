#!/usr/bin/env bash
# The function keys at the real terminal.  First console-check names every key it is given, under
# each terminal type the machine knows: F1 to F9, F12, PgDn and PgUp as the terminal sends them,
# Escape followed by a digit (at once, a moment later, or nearly a second later) as F1 to F8, and
# a lone Escape as itself.  Then the game: every key F1 to F8 pressed on the main screen in both
# forms opens its dialogue, which is left with its "no" answer, and the main screen comes back as
# it was.
source "$(dirname "$0")/lib.sh"
e2e_start keys "$@"

start_shell

key_row_is() { row_is 12 "  key: $1"; }
expect_key() { poll "${2:-30}" key_row_is "$1" || fail "TERM=$term: expected 'key: $1'"; }

for term in tmux-256color xterm-256color xterm screen linux; do
  if ! infocmp "$term" >/dev/null 2>&1; then
    echo "no terminal description for $term here; not tried"
    continue
  fi
  tm send-keys -t t "clear; TERM=$term $build/console-check" Enter
  wait_for "Press keys; q quits." || fail "TERM=$term: console-check did not start"
  for n in 1 2 3 4 5 6 7 8 12; do
    tm send-keys -t t "F$n"
    expect_key "F$n"
    tm send-keys -t t a
    expect_key a
    [ "$n" = 12 ] && continue
    tm send-keys -t t Escape "$n"
    expect_key "F$n"
    tm send-keys -t t b
    expect_key b
    tm send-keys -t t Escape
    sleep 0.3
    tm send-keys -t t "$n"
    expect_key "F$n"
    tm send-keys -t t a
    expect_key a
  done
  # The help's keys as the terminal sends them: F9, PgDn and PgUp (named by their scan codes).
  for pair in "F9|F9" "NPage|scan 81" "PPage|scan 73"; do
    IFS='|' read -r key name <<<"$pair"
    tm send-keys -t t "$key"
    expect_key "$name"
    tm send-keys -t t a
    expect_key a
  done
  # The digit may follow the Escape by most of a second; after that the Escape stands alone.
  tm send-keys -t t Escape
  sleep 0.8
  tm send-keys -t t 4
  expect_key F4
  tm send-keys -t t Escape
  expect_key Escape 30
  tm send-keys -t t q
  wait_prompt || fail "TERM=$term: console-check did not end on q"
done

run_game 1
play_setup Ann Bob n
main=$(screen_text)
pid=$(game_pid)
screen_is_main() { [ "$(screen_text)" = "$main" ]; }

press() {
  local n=$1 form=$2
  if [ "$form" = terminal ]; then
    tm send-keys -t t "F$n"
  else
    tm send-keys -t t Escape
    sleep 0.3
    tm send-keys -t t "$n"
  fi
}

# key, action, the prompt its dialogue opens with, the answer that leaves it at once
cases=(
  "1|showPortfolio|see his portfolio?|0"
  "2|openPosition|take an opening position?|0"
  "3|closePosition|close a position?|0"
  "4|payOffMargin|pay some margin debt?|0"
  "6|runAnalystOffice|visit with us?|0"
  "7|showPriceHistory|like a history?|0"
  "8|confirmQuit|Do you really want to quit?|n"
)
for form in terminal escape; do
  for entry in "${cases[@]}"; do
    IFS='|' read -r n _ prompt leave <<<"$entry"
    press "$n" "$form"
    wait_for "$prompt" || fail "F$n ($form) did not open its dialogue ('$prompt')"
    [ "$n" = 8 ] && [ "$(flag cursor_flag)" = 1 ] && fail "a cursor shows at the quit question"
    if [ "$n" = 8 ]; then tm send-keys -t t "$leave"; else type_line "$leave"; fi
    poll 50 screen_is_main || fail "F$n ($form): the main screen did not come back as it was"
    kill -0 "$pid" 2>/dev/null || fail "F$n ($form): the game is gone"
  done
done

# F5 ends the year: after the two-second pause the year end runs (its reports wait for keys,
# which Enter gives), and the main screen shows the next year.
for form in terminal escape; do
  year=$(sed -n 's/.*This is year \([0-9]*\) \..*/\1/p' <<<"$main")
  press 5 "$form"
  next="This is year $((year + 1)) ."
  # Enter cuts each of the report's pauses short, so keep it coming quickly.
  for _ in $(seq 1200); do
    screen_has "$next" && [ "$(row 43)" = "$key_bar" ] && break
    tm send-keys -t t Enter
    sleep 0.05
  done
  screen_has "$next" || fail "F5 ($form): the year did not move on to $((year + 1))"
  main=$(screen_text)
  kill -0 "$pid" 2>/dev/null || fail "F5 ($form): the game is gone"
done

# F8 and "y" after all that: the game ends.
press 8 escape
wait_for "Do you really want to quit?" || fail "F8 after the others did not ask"
tm send-keys -t t y
poll 20 process_gone "$pid" || fail "the game did not end on y"
wait_prompt || fail "no shell prompt after quitting"
echo "keys end-to-end: ok"
