#!/usr/bin/env bash
# The program's command line, without a terminal: --help and --version print on standard output
# and end with status 0 (standard input and output are not a terminal here, and need not be);
# any other argument prints the usage on standard error and ends with status 2.
# Called with the build folder.
source "$(dirname "$0")/lib.sh"
plain_start command_line bourse "$@"
game="$build/bourse"
# Nothing here may look at or make the player's own save folder.
export XDG_STATE_HOME="$work/state"
export XDG_DATA_HOME="$work/data"

"$game" --help </dev/null >"$work/out" 2>"$work/err"
[ $? = 0 ] || fail "--help: status $?"
[ -s "$work/err" ] && fail "--help wrote on standard error: $(cat "$work/err")"
grep -q '^usage: bourse \[--new\] \[--color | --no-color\] | --list | --hall-of-fame | --help |$' "$work/out" ||
  fail "--help: no usage line"
grep -q 'F8 quit' "$work/out" || fail "--help does not name the keys"
grep -qF "$work/state/bourse/games/" "$work/out" || fail "--help does not say where games are saved"

# With no HOME and no XDG_STATE_HOME (a service, env -i), an empty HOME, or an XDG_STATE_HOME
# that is not an absolute path, the home folder is the password database's.
home=$(getent passwd "$(id -u)" | cut -d: -f6)
for settings in "" "HOME=" "HOME=relative XDG_STATE_HOME=relative/state"; do
  # shellcheck disable=SC2086
  env -i PATH="$PATH" $settings "$game" --help </dev/null >"$work/out" 2>"$work/err"
  grep -qF "here $home/.local/state/bourse/games/" "$work/out" ||
    fail "--help with '$settings' does not name the password database's home: $(cat "$work/out")"
done

"$game" --version </dev/null >"$work/out" 2>"$work/err"
[ $? = 0 ] || fail "--version: status $?"
[ "$(cat "$work/out")" = "bourse 1.0.0" ] || fail "--version printed: $(cat "$work/out")"

for wrong in -h --nwe extra "--new --new" --help=1 "--color --no-color" "--no-color --help"; do
  # shellcheck disable=SC2086
  "$game" $wrong </dev/null >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 2 ] || fail "'$wrong': status $status, not 2"
  [ -s "$work/out" ] && fail "'$wrong' wrote on standard output"
  grep -q '^usage: bourse' "$work/err" || fail "'$wrong': no usage on standard error"
done
# The wrong argument is named before the usage.
"$game" --bogus </dev/null >"$work/out" 2>"$work/err"
[ $? = 2 ] || fail "--bogus: status not 2"
[ "$(head -n 1 "$work/err")" = "bourse: unknown option '--bogus'" ] ||
  fail "--bogus is not named first: $(head -n 1 "$work/err")"
grep -q '^usage: bourse' "$work/err" || fail "--bogus: no usage after the name"

# Standard output that cannot be written: a message and status 1, as GNU programs do.
if [ -w /dev/full ]; then
  for option in --help --version; do
    "$game" $option </dev/null >/dev/full 2>"$work/err"
    status=$?
    [ "$status" = 1 ] || fail "$option to /dev/full: status $status, not 1"
    grep -q '^bourse: cannot write to standard output: No space left on device' "$work/err" ||
      fail "$option to /dev/full: no message: $(cat "$work/err")"
  done
fi
[ -e "$work/state" ] && fail "the command line made the save folder"

# --list: the waiting games, one line each, on standard output.
"$game" --list </dev/null >"$work/out" 2>"$work/err"
[ $? = 0 ] || fail "--list: status $?"
[ "$(cat "$work/out")" = "No saved games in $work/state/bourse/games." ] ||
  fail "--list with no games printed: $(cat "$work/out")"
[ -e "$work/state" ] && fail "--list made the save folder"
mkdir -p "$work/state/bourse"
cp "$(dirname "$0")/../play/data/earlier_layout/game.json" "$work/state/bourse/game.json"
"$game" --list </dev/null >"$work/out" 2>"$work/err"
grep -q "^$work/state/bourse/games/.*-cyd.json  Cyd, year 2 of 5, last played " "$work/out" ||
  fail "--list does not show the game taken over: $(cat "$work/out")"
# --hall-of-fame: the tables, plain text on standard output, also into a file.
"$game" --hall-of-fame </dev/null >"$work/out" 2>"$work/err"
[ $? = 0 ] || fail "--hall-of-fame: status $?"
[ "$(cat "$work/out")" = "The hall of fame is empty: no game has been played to its end." ] ||
  fail "--hall-of-fame with no games printed: $(cat "$work/out")"
[ -e "$work/data" ] && fail "--hall-of-fame made the data folder"
mkdir -p "$work/data/bourse"
printf '%s' '{"format":"bourse hall of fame","version":1,"games":[{"date":"2026-12-31 21:40","years":10,"wildness":5,"salary":500,"players":[{"name":"Ann","kind":"human","level":0,"netAssets":1234567},{"name":"Hal","kind":"human","level":0,"netAssets":5}]}]}' \
  >"$work/data/bourse/hall-of-fame.json"
"$game" --hall-of-fame </dev/null >"$work/out" 2>"$work/err"
[ $? = 0 ] || fail "--hall-of-fame with a game: status $?"
grep -q '^Ten-year games (1)$' "$work/out" || fail "--hall-of-fame: no table: $(cat "$work/out")"
grep -q '^   1\.  Ann .* \$1,234,567  2026-12-31 21:40  5 \$500$' "$work/out" ||
  fail "--hall-of-fame: no row for Ann: $(cat "$work/out")"
grep -q '^       with Hal \$5$' "$work/out" || fail "--hall-of-fame: no other player: $(cat "$work/out")"
awk 'length > 80 { bad = 1 } END { exit bad }' "$work/out" || fail "--hall-of-fame: a line over 80 columns"
# A damaged hall is said, and left where it is: listing only reads.
printf 'not a hall' >"$work/data/bourse/hall-of-fame.json"
"$game" --hall-of-fame </dev/null >"$work/out" 2>"$work/err"
grep -q 'could not be read' "$work/out" || fail "--hall-of-fame: a damaged hall not said: $(cat "$work/out")"
[ "$(cat "$work/data/bourse/hall-of-fame.json")" = 'not a hall' ] || fail "--hall-of-fame moved a damaged hall"
ls "$work/data/bourse" | grep -q damaged && fail "--hall-of-fame kept a damaged hall aside"
echo "command line: ok"
