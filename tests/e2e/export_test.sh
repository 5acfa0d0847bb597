#!/usr/bin/env bash
# bourse --export: the history of a game as CSV, read back here by Python's csv module and
# compared figure by figure with the state the headless runner printed; the waiting game, or
# the one given with --from, a finished game's record among them; an existing file replaced
# only with --force; names with a comma or a quote quoted.  And the game's record: played to its
# end, a game leaves the waiting games and is kept, whole, in the data folder's finished/.
# Called with the build folder; exits 77 (skipped) without python3 or the programs.
source "$(dirname "$0")/lib.sh"
plain_start export bourse-sim "$@"
command -v python3 >/dev/null 2>&1 || {
  echo "python3 is missing; skipped"
  exit 77
}
game="$build/bourse"
sim="$build/bourse-sim"
export XDG_STATE_HOME="$work/state"
export XDG_DATA_HOME="$work/data"
games="$work/state/bourse/games"

# "Ann, Jr" (typed in quotes, for the comma), Bo"b and the computer at level 3, four years,
# a salary of 500; Ann buys ten shares; two year ends, and the keys run out at year 3.
setup='2\n"Ann, Jr"\nBo"b\ny\n3\n4\n\n500\n<F2>1\n11\n10\n4<F5> <F5> '
printf "$setup" >"$work/keys"
"$sim" --clock 45296 --keys "$work/keys" --save-folder "$work/state/bourse" --dump-each-year \
  >"$work/played" 2>"$work/err" || fail "the runner failed: $(cat "$work/err")"

# The CSV against the states: the last line of the runner is the state saved; each line
# before it the state at the main screen after a year end, whose dividends and net asset
# values are those of the year it opened.
compare() {
  python3 - "$1" "$2" <<'EOF' || fail "the CSV $1 does not hold the game's figures"
import csv, json, sys
rows = list(csv.reader(open(sys.argv[1], newline="")))
states = [json.loads(line) for line in open(sys.argv[2])]
final = states[-1]
players = final["playerCount"]
header = rows[0]
assert header[:3] == ["year", "interest rate", "market level"], header[:3]
assert header[3] == "Ace Minerals price" and header[4] == "Ace Minerals dividend", header[3:5]
assert header[5] == "Acme Holdings, Inc. price", header[5]
names = [final["playerName"][p] + " net assets" for p in range(players)]
assert header[83:] == names, (header[83:], names)
assert len(header) == 3 + 80 + players
assert len(rows) == 1 + final["year"], len(rows)
for y in range(1, final["year"] + 1):
    row = rows[y]
    assert len(row) == len(header), (y, len(row))
    for field in row:
        float(field)  # plain numbers only: no $, no thousands commas, no empty field
        assert "e" not in field.lower() and "$" not in field, field
    assert int(row[0]) == y
    assert int(row[1]) == final["interestRate"][y - 1], (y, row[1])
    assert float(row[2]) == final["marketLevel"][y - 1], (y, row[2])
    for s in range(40):
        assert float(row[3 + 2 * s]) == final["priceHistory"][s][y - 1], (y, s)
        assert float(row[4 + 2 * s]) == final["dividendHistory"][y - 1][s], (y, s)
    for p in range(players):
        assert float(row[83 + p]) == final["netAssetHistory"][y - 1][p], (y, p)
# Each year end's state: the year it opened has its dividends and net asset values.
for state in states[:-1]:
    row = rows[state["year"]]
    for s in range(40):
        assert float(row[4 + 2 * s]) == state["dividend"][s], (state["year"], s)
    for p in range(players):
        assert float(row[83 + p]) == state["netAssetValue"][p], (state["year"], p)
# The first year: the starting money.
assert all(float(v) == 5000 for v in rows[1][83:])
EOF
}

"$game" --export "$work/history.csv" </dev/null >"$work/out" 2>"$work/err"
[ $? = 0 ] || fail "--export of the waiting game: status $?: $(cat "$work/err")"
grep -q "^The history of Ann, Jr, Bo\"b and .*, years 1 to 3, is in $work/history.csv.$" "$work/out" ||
  fail "--export said: $(cat "$work/out")"
compare "$work/history.csv" "$work/played"
head -n 1 "$work/history.csv" | grep -qF ',"Ann, Jr net assets","Bo""b net assets",' ||
  fail "the names are not quoted: $(head -c 300 "$work/history.csv")"

# An existing file is refused, and stays as it was; --force replaces it.
echo "mine" >"$work/taken.csv"
"$game" --export "$work/taken.csv" </dev/null >"$work/out" 2>"$work/err"
[ $? = 1 ] || fail "--export over an existing file: status $?"
grep -q "taken.csv exists (--force replaces it)" "$work/err" || fail "the refusal said: $(cat "$work/err")"
[ "$(cat "$work/taken.csv")" = mine ] || fail "the existing file was changed"
"$game" --export "$work/taken.csv" --force </dev/null >"$work/out" 2>"$work/err" ||
  fail "--export --force: status $?: $(cat "$work/err")"
cmp -s "$work/taken.csv" "$work/history.csv" || fail "--force did not write the history"
[ "$(ls "$work" | grep -c '\.new')" = 0 ] || fail "a new file was left beside: $(ls "$work")"

# Two games waiting: neither is taken, both are named; --from gives the one.
save=$(ls "$games"/*.json)
cp "$save" "$games/2027-01-01-0000-other.json"
"$game" --export "$work/two.csv" </dev/null >"$work/out" 2>"$work/err"
[ $? = 1 ] || fail "--export with two games waiting: status $?"
grep -q "2 saved games are waiting; name the one to export with --from GAMEFILE:" "$work/err" &&
  grep -qF "  $save  Ann, Jr, Bo\"b and" "$work/err" &&
  grep -qF "  $games/2027-01-01-0000-other.json  Ann, Jr" "$work/err" ||
  fail "the refusal does not name the games: $(cat "$work/err")"
[ -e "$work/two.csv" ] && fail "a file was written with two games waiting"
"$game" --export "$work/two.csv" --from "$games/2027-01-01-0000-other.json" </dev/null \
  >"$work/out" 2>"$work/err" || fail "--export --from: status $?: $(cat "$work/err")"
cmp -s "$work/two.csv" "$work/history.csv" || fail "--from gave another history"
rm "$games/2027-01-01-0000-other.json"

# A file that is no saved game is refused, through the same reader as a save.
head -c 2000 "$save" >"$work/cut.json"
"$game" --export "$work/cut.csv" --from "$work/cut.json" </dev/null >"$work/out" 2>"$work/err"
[ $? = 1 ] || fail "--from a file cut short: status $?"
grep -q "cut.json is not a saved game of Bourse: not JSON" "$work/err" || fail "it said: $(cat "$work/err")"
[ -e "$work/cut.csv" ] && fail "a file was written from a damaged game"
for wrong in "--export" "--export --force" "--export a.csv --from" "--export a.csv --force --force" \
  "--export a.csv extra" "--new --export a.csv"; do
  # shellcheck disable=SC2086
  "$game" $wrong </dev/null >"$work/out" 2>"$work/err"
  [ $? = 2 ] || fail "'$wrong' is not refused as a wrong command line"
  grep -q '^usage: bourse' "$work/err" || fail "'$wrong': no usage"
done

# The game played on to its end: continued ("y"), two more year ends, the winner, the
# standings, no extension, the hall's page.  It no longer waits; its record is in finished/.
printf 'y<F5> <F5>   0\n ' >"$work/more"
"$sim" --clock 45296 --keys "$work/more" --save-folder "$work/state/bourse" \
  --data-folder "$work/data/bourse" --dump-each-year >"$work/ended" 2>"$work/err" ||
  fail "the runner failed to end the game: $(cat "$work/err")"
[ "$(python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).read().splitlines()[-1])["year"])' \
  "$work/ended")" = 5 ] || fail "the game did not end in year 5"
ls "$games"/*.json >/dev/null 2>&1 && fail "the finished game still waits: $(ls "$games")"
records=("$work"/data/bourse/finished/*.json)
[ "${#records[@]}" = 1 ] && [ -f "${records[0]}" ] || fail "no record in finished/: $(ls -R "$work/data")"
[[ "${records[0]}" =~ /finished/[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{4}-annjr-bob\.json$ ]] ||
  fail "the record's name: ${records[0]}"
[ "$(stat -c %a "$work/data/bourse/finished")" = 700 ] || fail "finished/ is not 0700"
[ "$(stat -c %a "${records[0]}")" = 600 ] || fail "the record is not 0600"
"$game" --export "$work/ended.csv" --from "${records[0]}" </dev/null >"$work/out" 2>"$work/err" ||
  fail "--export --from the record: status $?: $(cat "$work/err")"
cat "$work/played" "$work/ended" >"$work/all"
compare "$work/ended.csv" "$work/all"
"$game" --export "$work/none.csv" </dev/null >"$work/out" 2>"$work/err"
[ $? = 1 ] && grep -q "no saved game is waiting in $games; name one with --from GAMEFILE." "$work/err" ||
  fail "with no game waiting --export said: $(cat "$work/err")"
echo "export: ok"
