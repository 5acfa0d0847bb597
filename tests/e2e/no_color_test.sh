#!/usr/bin/env bash
# Colour and its absence at the real terminal.  With NO_COLOR set (and not empty), with
# --no-color, or on a terminal without colours (TERM=vt100) the game sends no colour at all, and
# its main screen still tells its windows apart by reverse video, bold and underline; --color
# brings the colours back over NO_COLOR, and a terminal with colours shows them by default.
source "$(dirname "$0")/lib.sh"
e2e_start no_color "$@"
here=$(cd "$(dirname "$0")" && pwd)

start_shell

styles() { tm capture-pane -p -e -t t | perl "$here/cell_styles.pl"; }
# Cells whose foreground or background is a colour, not the terminal's default.
coloured_cells() { awk '$3 != "d" || $4 != "d"' <<<"$1" | wc -l; }
flagged_cells() { awk -v flag="$2" '$5 ~ flag' <<<"$1" | wc -l; }

# name | settings in front of the game | its options | colour expected
cases=(
  "NO_COLOR=1|NO_COLOR=1 TERM=xterm-256color||no"
  "--no-color|TERM=xterm-256color|--no-color|no"
  "vt100|TERM=vt100||no"
  "vt100 with --color|TERM=vt100|--color|no"
  "--color over NO_COLOR|NO_COLOR=1 TERM=xterm-256color|--color|yes"
  "an empty NO_COLOR|NO_COLOR= TERM=xterm-256color||yes"
  "xterm-256color|TERM=xterm-256color||yes"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name settings options colour <<<"$entry"
  run_game "1 $options" "$settings"
  play_setup Ann n
  cells=$(styles)
  coloured=$(coloured_cells "$cells")
  if [ "$colour" = yes ]; then
    [ "$coloured" -gt 1000 ] || fail "$name: only $coloured coloured cells on the main screen"
  else
    [ "$coloured" = 0 ] || fail "$name: $coloured cells in colour: $(awk '$3 != "d" || $4 != "d"' <<<"$cells" | head -3)"
    # The message window's frame in reverse video, the assets box and the key bar underlined
    # besides, the stock table plain.
    [ "$(flagged_cells "$cells" reverse)" -gt 100 ] || fail "$name: no reverse video"
    [ "$(flagged_cells "$cells" underline)" -gt 50 ] || fail "$name: nothing underlined"
    grep -q '^2 3 d d - 1$' <<<"$cells" || fail "$name: the stock table's first row is not plain"
    grep -q '^1 45 d d bold,reverse ' <<<"$cells" || fail "$name: the message window is not in reverse"
    grep -q '^25 45 d d bold,underline,reverse ' <<<"$cells" ||
      fail "$name: the assets box is not underlined"
    grep -q '^43 2 d d bold,underline,reverse F$' <<<"$cells" || fail "$name: the key bar is not underlined"
  fi
  pid=$(game_pid)
  tm send-keys -t t F8
  wait_for "Do you really want to quit?" || fail "$name: F8 did not ask"
  tm send-keys -t t y
  poll 30 process_gone "$pid" || fail "$name: the game did not end on y"
  wait_prompt || fail "$name: no shell prompt after quitting"
  echo "$name: $coloured coloured cells, as expected"
done
echo "no colour end-to-end: ok"
