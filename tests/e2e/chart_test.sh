#!/usr/bin/env bash
# F7 goes on from the price table to its chart: three years played, the history of the first
# stock, its table page and its "Press any Key.", then the chart over the whole screen above the
# key bar (the stock's name, the legend, a point for each year, the years along the bottom), and
# a key back to the main screen.  Once in a UTF-8 locale, drawn in blocks and lines, and once in
# the C locale, drawn in plain ASCII.
source "$(dirname "$0")/lib.sh"
e2e_start chart "$@"

# The chart's rows 2 to 39 inside its frame, from the screen as it is.
plot_text() { screen_text | sed -n '5,38p'; }

for locale in C.UTF-8 C; do
  # A server of its own for each locale.
  socket="$work/tmux-$locale.socket"
  start_shell "LANG=$locale LC_ALL=$locale"
  run_game 4242
  play_setup Ann n
  next_year 2
  next_year 3

  tm send-keys -t "$pane" F7
  answer "For which stock # would you" 1
  wait_for "Press any Key." || fail "$locale: the table did not wait for its key"
  [[ "$(row 4)" == *"Year     Price    Market    Int. Rate"* ]] || fail "$locale: no table heading"
  tm send-keys -t "$pane" x

  wait_for "Market level" || fail "$locale: no chart after the table"
  [ -n "${CHART_SHOW:-}" ] && screen_text >"$CHART_SHOW.chart.$locale"
  wait_row 43 "$key_bar" || fail "$locale: the key bar is gone under the chart"
  [[ "$(row 2)" == *"Ace Minerals"* ]] || fail "$locale: the chart has not the stock's name"
  [[ "$(row 40)" == *"Press any Key."* ]] || fail "$locale: the chart does not wait for its key"
  [[ "$(row 39)" =~ ^[^0-9]*1\ +2\ +3\ *[^0-9]*$ ]] || fail "$locale: the years 1 2 3 are not along the bottom"
  if [ "$locale" = C ]; then
    [ "$(row 1)" = "+$(printf '=%.0s' $(seq 78))+" ] || fail "C: the frame's top is not in ASCII"
    [[ "$(row 3)" == *"* Price   . Market level"* ]] || fail "C: the legend is not in ASCII"
    marks=$(plot_text | tr -cd '*' | wc -c)
    # Nothing but plain ASCII on the whole screen.
    if screen_text | LC_ALL=C grep -q '[^ -~]'; then fail "C: characters outside ASCII"; fi
    [[ "$(row 38)" == *"+-"*"-+"* ]] || fail "C: the bottom axis is not in ASCII"
  else
    [ "$(row 1)" = "╔$(printf '═%.0s' $(seq 78))╗" ] || fail "UTF-8: the frame's top is not whole"
    [[ "$(row 3)" == *"▄ Price   · Market level"* ]] || fail "UTF-8: the legend is not in blocks"
    marks=$(plot_text | grep -o '▄' | wc -l)
    [[ "$(row 38)" == *"└┬─"*"┘"* ]] || fail "UTF-8: the bottom axis is not drawn in lines"
  fi
  # Three years joined across the plot: at least one mark for each of them.
  [ "$marks" -ge 3 ] || fail "$locale: only $marks marks of the price"

  tm send-keys -t "$pane" x
  wait_for "  #   Stock Name" || fail "$locale: the key did not go back to the main screen"
  wait_main_screen
  [ -n "${CHART_SHOW:-}" ] && screen_text >"$CHART_SHOW.$locale"
  tm kill-server
done
echo "chart: passed in C.UTF-8 and C"
