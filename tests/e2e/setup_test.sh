#!/usr/bin/env bash
# A new game set up at the real terminal as players type it, mistakes and all: too many players,
# a name too long, a typing error mended with Backspace, too many years; then the main screen row
# by row, and F8 with "y" gives the shell its terminal back.
source "$(dirname "$0")/lib.sh"
e2e_start setup "$@"

start_shell
tm send-keys -t t "stty -a > $work/before" Enter
run_game 1

# The 40-column screens sit in the middle of the window: 9 rows down, 20 columns in.
at40() { printf '%*s%s' $((20 + $2 - 1)) '' "$3"; }
check40() { row_is $(($1 + 9)) "$(at40 "$1" "$2" "$3")"; }

# The opening pause ends by itself, after seven seconds.
poll 120 check40 3 10 "How many players?" || fail "no player count asked at row 3, column 10"

type_line 7
wait_for "No more than six players!" || fail "seven players were not refused"
tm send-keys -t t x  # a key ends the refusal early
wait_gone "No more than six players!" 30 || fail "the refusal did not end on a key"
poll 30 check40 3 10 "How many players?" || fail "the player count was not asked again"
type_line 2

# The names on rows 5, 7, 9... of the narrow screen.
poll 30 check40 5 5 "Player # 1 's Name:?" || fail "no name asked for player 1"
type_line "Bartholomew Jr."
wait_for "No more than 13 characters!" || fail "a 15-character name was not refused"
tm send-keys -t t x
wait_gone "No more than 13 characters!" 30 || fail "the name refusal did not end on a key"
wait_for "Player # 1 's Name:?" || fail "player 1 was not asked again"
tm send-keys -t t -l "Annx"
wait_for "Name:? Annx" || fail "typed letters are not echoed"
tm send-keys -t t BSpace
wait_gone "Annx" 30 || fail "Backspace did not take back a letter"
tm send-keys -t t Enter
answer "Player # 2 's Name:?" "Bob"

poll 30 check40 4 3 "May I play too?" || fail "the computer was not offered at row 4, column 3"
type_line y
wait_for "Thank you.  My name is " || fail "the computer did not introduce itself"
computer=$(sed -n 's/.*Thank you\.  My name is \(.*\)\.$/\1/p' <<<"$(screen_text)")
case "$computer" in
  "Mike Rochip" | "Ima Nutt" | "Bud Inski" | "Boy Wonder" | "I. M. Greedy" | "E. Z. Street" | \
    "S. Marty" | "Jean E. Uss" | "Chip P. Unit" | "Flo P. Disk" | "Vi D. O'gaym" | "C. D. Romm") ;;
  *) fail "the computer's name is not one of the twelve: '$computer'" ;;
esac
answer "(1=Guesser ; 6=Wizard)?" 3

poll 30 check40 4 4 "How many years of play (1-60)?" || fail "the years were not asked at row 4"
type_line 61
wait_for "No longer than 60 years!" || fail "61 years were not refused"
tm send-keys -t t x
wait_gone "No longer than 60 years!" 30 || fail "the years refusal did not end on a key"
answer "How many years of play (1-60)?" 5
wait_for "How wild do you want the game?" || fail "no wildness question"
screen_has "Enter a number.  The lower the" || fail "the wildness question is incomplete"
answer "wilder! (Must be 1 or above). ?" 5
for line in "If you would like to play with a" "yearly salary, enter the salary." \
  "\$2,000 or LESS is recommended." "\$10,000 is maximum. (0 skips it.)"; do
  wait_for "$line" 30 || fail "the salary question lacks: $line"
done
answer "What's the annual income?" 0

# The main screen, row by row.
wait_main_screen
shot=$(screen_text)
[ "$(tm display -p -t t '#{alternate_on}')" = 1 ] || fail "the game is not on the alternate screen"

names=("Ace Minerals" "Acme Holdings, Inc." "Big Mountain Ranches" "Tailorwise Clothiers"
  "Capital Car Company" "Dakota Dad's Travel" "Deep Oil Drillers" "Dinky Circuits"
  "Sparky Janitorial" "Crisp Crackers" "Serenity Hospice Co." "Bucket Supply" "Roasty Coffee Co."
  "Petunia Gardens" "Heavy Duty Products" "Hot Potato Cafes" "Ingenious Methods"
  "Pizzazz Port-o-Pizza" "Swampy Leeky Lizards" "Overseas Imports" "Champ Sporting Goods"
  "Lifelike Movies" "Sunnyday Health Care" "Pencil School Supply" "Mad House Comedians"
  "Skillet Kitchens" "Breezy Resorts" "Overroad Delivery" "Risky Ventures" "Rock'n'Roll Music"
  "Solid Banking Corp." "Pixel's World Games" "Super Widgets" "Unusual Research"
  "West Utility Corp." "Yucko Slop Removal" "Zenith Investments" "Fast Mutual Shares"
  "Safe Mutual Shares" "Income Mutual Shares")

heading="  #   Stock Name          Div.    %    Price"
[ "$(columns "$(row 1 "$shot")" 1 44)" = "$heading" ] || fail "stock table heading: '$(row 1 "$shot")'"
for s in $(seq 40); do
  line=$(row $((s + 1)) "$shot")
  name=${names[s - 1]}
  # Number ending in column 3, name from column 5, dividend at 26, yield at 33, price at 40.
  [ "$(columns "$line" 1 3)" = "$(printf '%3d' "$s")" ] || fail "stock $s: number: '$line'"
  [ "$(columns "$line" 5 $((4 + ${#name})))" = "$name" ] || fail "stock $s: name at column 5: '$line'"
  [[ "$(columns "$line" 26 44)" =~ ^[\ 0-9]{2}\.[0-9]{2}\ \ [\ 0-9]{3}\.[0-9]%\ [\ 0-9]{4}\ $ ]] ||
    fail "stock $s: dividend, yield and price: '$(columns "$line" 26 44)'"
done

top="╔$(printf '═%.0s' $(seq 34))╗"
bottom="╚$(printf '═%.0s' $(seq 34))╝"
for r in $(seq 1 41); do
  side=$(columns "$(row "$r" "$shot")" 45 80)
  case $r in
    1 | 25) expected=$top ;;
    24 | 41) expected=$bottom ;;
    *) expected= ;;
  esac
  if [ -n "$expected" ]; then
    [ "$side" = "$expected" ] || fail "row $r, columns 45-80: '$side'"
  else
    [[ "$side" == ║*║ && ${#side} = 36 ]] || fail "row $r: no window sides at 45 and 80: '$side'"
  fi
done
[[ "$(row 2 "$shot")" =~ ║\ Market:\ [0-9]+\ --\ Interest\ is\ [0-9]+%\ +║$ ]] ||
  fail "market line: '$(row 2 "$shot")'"
[ "$(columns "$(row 3 "$shot")" 55 70)" = "This is year 1 ." ] || fail "year line: '$(row 3 "$shot")'"
[ "$(columns "$(row 26 "$shot")" 45 80)" = "║   Name/Cash         Assets/Short ║" ] ||
  fail "assets heading: '$(row 26 "$shot")'"
p=1
for player in Ann Bob "$computer"; do
  first=$(columns "$(row $((26 + 2 * p)) "$shot")" 46 79)
  second=$(columns "$(row $((27 + 2 * p)) "$shot")" 46 79)
  [ "$first" = "$(printf ' %d %-13s$%16s ' $p "$player" 5,000)" ] ||
    fail "player $p, net assets: '$first'"
  [ "$second" = "$(printf ' $%14s  $%14s ' 5,000 5,000)" ] || fail "player $p, cash and short power: '$second'"
  p=$((p + 1))
done
for r in $(seq 34 40); do
  [ "$(columns "$(row "$r" "$shot")" 46 79)" = "$(printf '%34s' '')" ] || fail "row $r is not blank"
done
[ -z "$(row 42 "$shot")" ] || fail "row 42 is not blank: '$(row 42 "$shot")'"
[ "$(row 43 "$shot")" = "$key_bar" ] || fail "key bar: '$(row 43 "$shot")'"

# F8 and "y": the game ends, and the shell has its terminal back as it was.
tm send-keys -t t F8
wait_for "Do you really want to quit?" || fail "F8 did not ask"
pid=$(game_pid)
tm send-keys -t t y
poll 20 process_gone "$pid" || fail "the game did not end on y"
wait_prompt || fail "no shell prompt after quitting"
[ "$(flag alternate_on)" = 0 ] || fail "the alternate screen was not left"
[ "$(flag cursor_flag)" = 1 ] || fail "the cursor is hidden after the game"
# The modes are written aside and renamed, so that the file appears only once it is complete.
tm send-keys -t t "clear; stty -a > $work/after.part && mv $work/after.part $work/after" Enter
poll 50 test -s "$work/after" || fail "the shell does not take commands"
modes_of "$work/after" | grep -qx icanon || fail "canonical mode is off after the game"
modes_of "$work/after" | grep -qx echo || fail "echo is off after the game"
diff <(modes_of "$work/before") <(modes_of "$work/after") || fail "terminal modes changed"
echo "set-up end-to-end: ok"
