#!/usr/bin/env bash
# What players type never reaches the terminal raw.  Six names are typed with control
# characters, terminal escape sequences (colour, window title, clear screen, line-drawing
# character set) and characters outside ASCII; a number entry gets a title sequence too.  The
# names shown hold printable characters only, and apart from them the main screen is, cell for
# cell and colour for colour, the one a game with plain names shows; the window title and the
# terminal's modes are untouched.
source "$(dirname "$0")/lib.sh"
e2e_start names "$@"
here=$(cd "$(dirname "$0")" && pwd)

start_shell
title=$(flag pane_title)

# The terminal's own state as tmux keeps it.
terminal_flags() {
  local f out=
  for f in alternate_on cursor_flag insert_flag keypad_cursor_flag keypad_flag origin_flag \
    wrap_flag mouse_any_flag pane_title; do
    out+="$f=$(flag "$f") "
  done
  echo "$out"
}
# The screen's cells with their styles, without the name fields (rows 28, 30... 38, columns 49
# to 61).
cells_but_names() {
  tm capture-pane -p -e -t t | perl "$here/cell_styles.pl" |
    awk '!($1 >= 28 && $1 <= 38 && $1 % 2 == 0 && $2 >= 49 && $2 <= 61)'
}
text_but_names() {
  local r line
  for r in $(seq 43); do
    line=$(row "$r" "$1")
    if ((r >= 28 && r <= 38 && r % 2 == 0)); then
      line="$(columns "$line" 1 48)#$(columns "$line" 62 80)"
    fi
    echo "$line"
  done
}
quit_game() {
  local pid
  pid=$(game_pid)
  tm send-keys -t t F8
  wait_for "Do you really want to quit?" || fail "F8 did not ask"
  tm send-keys -t t y
  poll 20 process_gone "$pid" || fail "the game did not end on y"
  wait_prompt || fail "no shell prompt after the game"
}

# The game with plain names, to compare with.
run_game 1
play_setup A B C D E F n
plain_text=$(text_but_names "$(screen_text)")
plain_cells=$(cells_but_names)
# (Empty when cell_styles.pl cannot run: two empty lists must not pass as the same colours.)
[ -n "$plain_cells" ] || fail "no cells with their styles read off the plain game's screen"
plain_flags=$(terminal_flags)
quit_game

# typed | shown exactly, or "~" where any printable part of what was typed will do
cases=(
  $'A\x01\x02\x07\tB|AB'
  $'\e[31mRed|~'
  $'\e]2;PWNED\a|~'
  $'Zo\u00eb\u65e5\u672c\U0001F600|Zo'
  $'\e(0qq\x0e|~'
  $'\e[2J\e[HX|~'
)
run_game 1
tm send-keys -t t x
answer "How many players?" 6
p=1
for entry in "${cases[@]}"; do
  typed=${entry%|*}
  answer "Player # $p 's Name:?" "$typed"
  p=$((p + 1))
done
wait_for "How many years of play (1-60)?" || fail "the names were not all taken"
type_line 5
wait_for "wilder! (Must be 1 or above). ?" || fail "no wildness question"
type_line $'\e]2;PWNED\a5'
wait_for "Redo from start" || fail "a title sequence was taken as a number"
type_line 5
answer "What's the annual income?" 0
wait_main_screen
shot=$(screen_text)

p=1
for entry in "${cases[@]}"; do
  typed=${entry%|*}
  shown=${entry#*|}
  field=$(columns "$(row $((26 + 2 * p)) "$shot")" 49 61)
  field=${field%"${field##*[! ]}"}
  [[ "$field" =~ ^[\ -~]*$ ]] || fail "player $p: name with characters outside printable ASCII: '$field'"
  if [ "$shown" = "~" ]; then
    # Every character shown was typed, in order.
    printable=$(LC_ALL=C tr -cd ' -~' <<<"$typed")
    rest=$printable
    for ((i = 0; i < ${#field}; i++)); do
      ch=${field:i:1}
      [[ "$rest" == *"$ch"* ]] || fail "player $p: '$field' shows what was not typed ('$printable')"
      rest=${rest#*"$ch"}
    done
  else
    [ "$field" = "$shown" ] || fail "player $p: name shown as '$field', not '$shown'"
  fi
  p=$((p + 1))
done

[ "$(text_but_names "$shot")" = "$plain_text" ] ||
  fail "the screen differs from the plain game's: $(diff <(echo "$plain_text") <(text_but_names "$shot"))"
[ "$(cells_but_names)" = "$plain_cells" ] ||
  fail "the colours differ from the plain game's: $(diff <(echo "$plain_cells") <(cells_but_names) | head)"
[ "$(terminal_flags)" = "$plain_flags" ] || fail "terminal state: $(terminal_flags), not $plain_flags"
[ "$(flag pane_title)" = "$title" ] || fail "the window title was changed to '$(flag pane_title)'"
quit_game
echo "names end-to-end: ok"
