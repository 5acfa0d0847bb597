#!/usr/bin/env bash
# The game under the terminal types and locales players have.  Under each TERM the main screen
# and the portfolio's name (yellow on brown) show their colours right: the classic palette in its
# own tones where the terminal has 256 colours (brown as brown, 256-colour index 130), mapped onto
# the terminal's colour numbers where it has fewer, bright foregrounds as bright colours where
# the terminal has sixteen and as bold where it has eight,
# and console-check's blinking line sent as blinking where the terminal can blink.  Outside a
# UTF-8 locale the frames are drawn in plain ASCII; in one they are box characters.
source "$(dirname "$0")/lib.sh"
e2e_start terms "$@"
here=$(cd "$(dirname "$0")" && pwd)

start_shell

# The terminal colour number of each palette colour 0 to 7 (black, blue, green, cyan, red,
# magenta, brown, white).
ansi=(0 4 2 6 1 5 3 7)
# The 256-colour index of each palette colour 0 to 15, the nearest to its true tone.
tones=(16 19 34 37 124 127 130 248 240 63 83 87 203 207 227 231)
# "FOREGROUND BACKGROUND FLAGS" as cell_styles.pl reports a cell of palette colours fg on bg.
expected_style() {
  local fg=$1 bg=$2 colours=$3 blinks=$4 flags=()
  local colour=${ansi[fg & 7]} background=${ansi[bg]}
  if [ "$colours" -ge 256 ]; then
    colour=${tones[fg & 15]}
    background=${tones[bg]}
  elif [ "$colours" -ge 16 ]; then
    colour=$((colour + (fg & 8)))
  elif ((fg & 8)); then
    flags+=(bold)
  fi
  ((fg & 16)) && [ "$blinks" = yes ] && flags+=(blink)
  local joined
  joined=$(
    IFS=,
    echo "${flags[*]}"
  )
  echo "$colour $background ${joined:--}"
}
styles() { tm capture-pane -p -e -t t | perl "$here/cell_styles.pl"; }
# Checks one cell: its character and its style.
check_cell() {
  local cells=$1 r=$2 c=$3 character=$4 fg=$5 bg=$6 colours=$7 blinks=$8 what=$9
  local found expected
  found=$(awk -v r="$r" -v c="$c" '$1 == r && $2 == c { print $3, $4, $5, $6 }' <<<"$cells")
  expected="$(expected_style "$fg" "$bg" "$colours" "$blinks") $character"
  [ "$found" = "$expected" ] ||
    fail "TERM=$term: $what at row $r, column $c is '$found', not '$expected' (colour $fg on $bg)"
}

# row, column, character, palette foreground, palette background, what it is
probes=(
  "1 3 # 12 1 the stock table heading"
  "1 45 ╔ 15 1 the message window frame"
  "2 3 1 1 3 a stock number"
  "2 47 M 1 3 the market line"
  "3 55 T 0 3 the year line"
  "25 45 ╔ 15 4 the assets box frame"
  "26 49 N 14 4 the assets heading"
  "26 54 C 0 7 the Cash label"
  "28 47 1 14 4 a player's first row"
  "29 47 \$ 0 7 a player's second row"
  "43 2 F 15 4 the key bar"
)

for term in tmux-256color xterm-256color xterm screen linux; do
  if ! infocmp "$term" >/dev/null 2>&1; then
    echo "no terminal description for $term here; not tried"
    continue
  fi
  colours=$(tput -T "$term" colors)
  blinks=no
  tput -T "$term" blink >/dev/null 2>&1 && blinks=yes

  run_game 1 "TERM=$term"
  play_setup Ann n
  cells=$(styles)
  for probe in "${probes[@]}"; do
    read -r r c character fg bg what <<<"$probe"
    check_cell "$cells" "$r" "$c" "$character" "$fg" "$bg" "$colours" "$blinks" "$what"
  done
  # The portfolio's player name: yellow on brown.
  tm send-keys -t t F1
  answer "see his portfolio?" 1
  wait_for "Purchased Stock" || fail "TERM=$term: no portfolio"
  check_cell "$(styles)" 2 2 A 14 6 "$colours" "$blinks" "the portfolio's player name"
  pid=$(game_pid)
  tm send-keys -t t F8
  wait_for "Do you really want to quit?" || fail "TERM=$term: F8 did not ask"
  tm send-keys -t t y
  poll 20 process_gone "$pid" || fail "TERM=$term: the game did not end on y"
  wait_prompt || fail "TERM=$term: no shell prompt after the game"

  tm send-keys -t t "clear; TERM=$term $build/console-check" Enter
  wait_for "Press keys; q quits." || fail "TERM=$term: console-check did not start"
  # "blinking red": colour 20, red (4) with the blinking mark (16), on black.
  check_cell "$(styles)" 8 3 b 20 0 "$colours" "$blinks" "the blinking line"
  tm send-keys -t t q
  wait_prompt || fail "TERM=$term: console-check did not end on q"
done

# The frames by locale: plain ASCII outside UTF-8, whether LANG or LC_ALL says so.
top_ascii="+$(printf '=%.0s' $(seq 34))+"
top_box="╔$(printf '═%.0s' $(seq 34))╗"
for locale in "env -u LC_ALL LANG=C|ascii" "LANG=C.UTF-8 LC_ALL=C|ascii" "env -u LC_ALL LANG=C.UTF-8|box"; do
  IFS='|' read -r settings frames <<<"$locale"
  term="tmux-256color ($settings)"
  # shellcheck disable=SC2086
  run_game 1 $settings
  play_setup Ann n
  shot=$(screen_text)
  if [ "$frames" = ascii ]; then
    [ "$(columns "$(row 1 "$shot")" 45 80)" = "$top_ascii" ] || fail "$settings: frame top: '$(row 1 "$shot")'"
    [ "$(columns "$(row 2 "$shot")" 45 45)" = "|" ] || fail "$settings: frame side: '$(row 2 "$shot")'"
    [ "$(columns "$(row 41 "$shot")" 45 80)" = "$top_ascii" ] || fail "$settings: frame bottom: '$(row 41 "$shot")'"
    LC_ALL=C grep -q '[^ -~]' <<<"$shot" && fail "$settings: characters outside ASCII on the screen"
  else
    [ "$(columns "$(row 1 "$shot")" 45 80)" = "$top_box" ] || fail "$settings: frame top: '$(row 1 "$shot")'"
    [ "$(columns "$(row 2 "$shot")" 45 45)" = "║" ] || fail "$settings: frame side: '$(row 2 "$shot")'"
  fi
  [ "$(row 43 "$shot")" = "$key_bar" ] || fail "$settings: key bar: '$(row 43 "$shot")'"
  pid=$(game_pid)
  tm send-keys -t t F8
  wait_for "Do you really want to quit?" || fail "$settings: F8 did not ask"
  tm send-keys -t t y
  poll 20 process_gone "$pid" || fail "$settings: the game did not end on y"
  wait_prompt || fail "$settings: no shell prompt after the game"
done
echo "terminal types end-to-end: ok"
