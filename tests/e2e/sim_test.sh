#!/usr/bin/env bash
# The headless runner plays a whole short game from a key file: two players, three years, a
# purchase in the first year, every year end answered, the game extended by one year when it is
# over and then ended.  Its output must be valid JSON, one line for every year end with
# --dump-each-year, the last line the state the game ended in; and a run whose keys run out in
# the middle of play ends normally with the state as it stood.
# Called with the build folder; exits 77 (skipped) without python3 or the runner.
set -u
build=${1:?usage: sim_test.sh BUILD_DIR}
sim="$build/bourse-sim"
command -v python3 >/dev/null 2>&1 || { echo "python3 is missing; skipped"; exit 77; }
[ -x "$sim" ] || { echo "$sim is not built; skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# Set-up; Ann buys 10 shares of stock 1; three year ends ("Press any Key." answered by a blank);
# the winner's screen; one more year; its year end; the winner again; 0 quits.
printf '2\nAnn\nBob\nn\n3\n\n500\n<F2>1\n11\n10\n4<F5> <F5> <F5>  1\n<F5>  0\n' >"$work/keys"
"$sim" --clock 45296 --keys "$work/keys" --dump-each-year >"$work/out" 2>"$work/err" ||
  fail "the runner failed with status $?: $(cat "$work/err")"

python3 - "$work/out" <<'EOF' || fail "the output of the whole game is wrong"
import json, sys
lines = open(sys.argv[1]).read().splitlines()
states = [json.loads(line) for line in lines]
# Four year ends: three of the game and one of the extension; the last one ended the game.
assert len(states) == 4, f"{len(states)} lines"
assert [s["year"] for s in states] == [2, 3, 4, 5], [s["year"] for s in states]
final = states[-1]
assert final["gameYears"] == 4, final["gameYears"]
assert final["playerCount"] == 2
assert final["playerName"][:2] == ["Ann", "Bob"], final["playerName"]
# Ann's ten shares of stock 1 (doubled by any split since); Bob bought nothing.
assert final["shares"][0][0] in (10, 20, 40, 80), final["shares"][0]
assert all(final["shares"][s][1] == 0 for s in range(40))
assert states[0]["cash"][0] < states[0]["cash"][1]
for field in ("interestRate", "marketLevel", "price", "dividend", "volatility", "outlook",
              "priceHistory", "cash", "netAssetValue", "shortCredit", "shortPower", "debtCount",
              "suspension", "computerLevel", "fundCallMark", "marginDebt", "averagePrice",
              "positionShortCredit"):
    assert field in final, field
assert len(final["price"]) == 40 and len(final["shares"]) == 40
# Every year end recorded the year's prices: year 5's history is filled, year 6's is not.
assert all(len(h) == 61 for h in final["priceHistory"])
assert final["priceHistory"][0][4] == final["price"][0]
assert final["priceHistory"][0][5] == 0
# The players' cash moves from year to year (interest and the 500 salary).
assert states[0]["cash"][1] != states[1]["cash"][1]
EOF

# The same keys give the same game; with --screen the rows follow the state.
"$sim" --clock 45296 --keys "$work/keys" --screen >"$work/screen" 2>/dev/null ||
  fail "the runner failed with --screen"
[ "$(head -n 1 "$work/screen")" = "$(tail -n 1 "$work/out")" ] ||
  fail "the same keys and clock gave another final state"
grep -qF "To extend the game enter" "$work/screen" || fail "the screen rows are missing"

# Keys that run out in the middle of the second year: one year end, then the state.
printf '2\nAnn\nBob\nn\n3\n\n500\n<F5> <F2>1\n' | "$sim" --clock 45296 --dump-each-year \
  >"$work/short" 2>"$work/err" || fail "keys running out is not a normal end: $(cat "$work/err")"
python3 - "$work/short" <<'EOF' || fail "the output of the cut-off game is wrong"
import json, sys
states = [json.loads(line) for line in open(sys.argv[1]).read().splitlines()]
assert len(states) == 2, f"{len(states)} lines"
assert states[0]["year"] == 2 and states[1]["year"] == 2
EOF
echo "ok"
