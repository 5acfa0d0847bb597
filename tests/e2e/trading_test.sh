#!/usr/bin/env bash
# Buy a round lot of the first stock in the real game, check that the cash falls by ten times its
# price while the net assets stay, look at the portfolio, and sell the lot again.
# Called with the build folder; exits 77 (skipped) without tmux or the seeded game.
set -u
build=${1:-build}
game="$build/bourse-seeded"
command -v tmux >/dev/null || exit 77
[ -x "$game" ] || exit 77

session="bourse-trading"
# The game is saved in a folder of the test's own, never in the player's; and it runs on a
# private tmux server, as every end-to-end test does, so that nothing touches the user's own.
# The server's socket is in that folder too, and goes away with it.
work=$(mktemp -d)
state="$work/state"
mkdir "$state"
tmux() { command tmux -S "$work/tmux.socket" "$@"; }
tmux new-session -d -s "$session" -x 80 -y 43 "env XDG_STATE_HOME=$state $game 4242"
trap 'tmux kill-server 2>/dev/null; rm -rf "$work"' EXIT

screen() { tmux capture-pane -p -t "$session"; }
row() { screen | sed -n "${1}p"; }
fail() {
  echo "FAIL: $*"
  screen
  exit 1
}
# Waits up to 20 seconds for the text to appear on the screen.
waitFor() {
  for _ in $(seq 1 200); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the screen never showed: $1"
}
keys() { tmux send-keys -t "$session" "$@"; }
# A dollar amount of a row: the first one, or the last one with "last".
dollars() {
  if [ "${2:-}" = last ]; then
    row "$1" | sed -E 's/.*\$ *(-?[0-9,]+).*/\1/' | tr -d ,
  else
    row "$1" | sed -E 's/^[^$]*\$ *(-?[0-9,]+).*/\1/' | tr -d ,
  fi
}

# Set-up: one player, no computer, five years, default wildness, no salary.
sleep 1
keys Space
waitFor "How many players"
keys 1 Enter
waitFor "Name"
keys Ann Enter
waitFor "May I play too"
keys n Enter
waitFor "How many years"
keys 5 Enter
waitFor "wilder"
keys Enter
waitFor "annual income"
keys 0 Enter
waitFor "F2-Open"
waitFor "This is year"

# Stock 1 on row 2, its price in columns 40 to 43; Ann's entry on rows 28 and 29.
price=$(row 2 | cut -c40-43 | tr -d ' ')
cash=$(dollars 29)
assets=$(dollars 28 last)
[ "$cash" = 5000 ] || fail "cash before the purchase is $cash"
[ "$assets" = 5000 ] || fail "net assets before the purchase are $assets"
[ -n "$price" ] && [ "$price" -ge 1 ] || fail "no price read for stock 1: '$price'"

# F2: Ann buys 10 shares of stock 1 for cash.
keys F2
waitFor "take an opening position"
keys 1 Enter
waitFor "1) Buy"
keys 1
waitFor "to buy (0 exits)"
keys 1 Enter
waitFor "do you want (0 exits)"
keys 10 Enter
waitFor "You bought"
waitFor "4) No trade now"
keys 4
waitFor "This is year"  # the main screen is back (the dialogue cleared the market line)
[ "$(dollars 29)" = $((5000 - 10 * price)) ] || fail "cash after buying 10 at $price is $(dollars 29)"
[ "$(dollars 28 last)" = 5000 ] || fail "net assets after the purchase are $(dollars 28 last)"

# F1: the portfolio lists the 10 shares of the first stock.
keys F1
waitFor "see his portfolio"
keys 1 Enter
waitFor "Purchased Stock"
waitFor "Press any Key."
line=$(row 6)
[ "$(echo "$line" | cut -c35-45 | tr -d ' ')" = 10 ] || fail "portfolio row 6 is: $line"
[ "$(echo "$line" | cut -c23-26 | tr -d ' ')" = "$price" ] || fail "portfolio price on: $line"
screen | grep -q "Net Asset Value *5,000" || fail "portfolio summary does not show 5,000"
keys Space
waitFor "This is year"

# F3: Ann sells the 10 shares again.
keys F3
waitFor "close a position"
keys 1 Enter
waitFor "1) Sell"
keys 1
waitFor "to sell (0 exits)"
keys 1 Enter
waitFor "do you want to sell?"
keys 10 Enter
waitFor "You sold"
waitFor "3) No action now"
keys 3
waitFor "This is year"
[ "$(dollars 29)" = 5000 ] || fail "cash after the sale is $(dollars 29)"
[ "$(dollars 28 last)" = 5000 ] || fail "net assets after the sale are $(dollars 28 last)"
echo "ok"
