#!/usr/bin/env bash
# A terminal type that cannot move the cursor (TERM=dumb) or that is unknown: the game says which
# and why on standard error, exits with status 1 and leaves the terminal as it was, instead of a
# blank screen and a game waiting for keys.
source "$(dirname "$0")/lib.sh"
e2e_start dumb_terminal "$@"
wrapped_cases

cases=(
  "dumb|TERM=dumb|cannot use the terminal 'dumb': it cannot move the cursor (it lacks the capability cup)"
  "unknown|TERM=no-such-terminal|cannot use the terminal 'no-such-terminal' (is TERM set?)"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name settings message <<<"$entry"
  start_case "$name" "" "$settings"
  check_ended "$name" 1
  grep -qF "bourse-seeded: $message" "$work/stderr.$name" ||
    fail "$name: no '$message' on standard error: $(cat "$work/stderr.$name")"
done
echo "dumb terminal end-to-end: ok"
