#!/usr/bin/env bash
# The headless runner's saved games: without --save-folder it writes nothing anywhere; with it,
# a game stopped at a main-screen wait (--stop-at-wait) and continued from its folder prints
# exactly what the same keys print without the stop, and the folder then holds the game.
# Called with the build folder; exits 77 (skipped) without the runner.
source "$(dirname "$0")/lib.sh"
plain_start sim_save bourse-sim "$@"
sim="$build/bourse-sim"

# Two players and the computer, trades, four year ends.
printf '2\nAnn\nBob\ny\n4\n6\n5\n500\n<F2>1\n11\n10\n4<F5> <F2>2\n25\n20\n4<F5> x<F5> <F3>1\n11\n-1\n3<F5> ' \
  >"$work/keys"

mkdir "$work/home"
HOME="$work/home" XDG_STATE_HOME="$work/home/state" \
  "$sim" --clock 45296 --keys "$work/keys" --dump-each-year >"$work/straight" 2>"$work/err" ||
  fail "the straight run failed: $(cat "$work/err")"
[ -z "$(ls -A "$work/home")" ] || fail "without --save-folder the runner wrote: $(ls -A "$work/home")"
[ "$(wc -l <"$work/straight")" = 5 ] || fail "the straight run printed $(wc -l <"$work/straight") lines"

for wait in 1 2 4 6; do
  rm -rf "$work/saves"
  "$sim" --clock 45296 --keys "$work/keys" --dump-each-year --save-folder "$work/saves" \
    --stop-at-wait "$wait" >"$work/resumed" 2>"$work/err" ||
    fail "stopped at wait $wait: the run failed: $(cat "$work/err")"
  cmp -s "$work/straight" "$work/resumed" ||
    fail "stopped at wait $wait, the game went on otherwise than without the stop"
  saves=("$work"/saves/games/*.json)
  [ "${#saves[@]}" = 1 ] || fail "stopped at wait $wait: ${#saves[@]} games in the folder"
  grep -q '"format":"bourse saved game"' "${saves[0]}" || fail "no save in the folder"
done

# A folder with a game waiting: "n" and --new both start afresh (another game, from another
# clock) and leave the waiting one as it was, beside the new one.
cp "${saves[0]}" "$work/waiting.json"
for answer in n --new; do
  rm -rf "$work/saves" && mkdir -p "$work/saves/games" &&
    cp "$work/waiting.json" "$work/saves/games/waiting.json"
  if [ "$answer" = n ]; then
    { printf n; cat "$work/keys"; } | "$sim" --clock 100 --save-folder "$work/saves" >/dev/null
  else
    "$sim" --clock 100 --keys "$work/keys" --save-folder "$work/saves" --new >/dev/null
  fi
  cmp -s "$work/waiting.json" "$work/saves/games/waiting.json" || fail "$answer: the waiting game changed"
  [ "$(ls "$work"/saves/games/*.json | wc -l)" = 2 ] || fail "$answer: the new game was not saved"
done
echo "sim saves: ok"
