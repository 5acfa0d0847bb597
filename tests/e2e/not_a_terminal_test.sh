#!/usr/bin/env bash
# Started without a terminal on standard input or output (input from /dev/null, a file or a pipe,
# input closed, output to /dev/null), the game says at once which stream is not a terminal and
# what to do, exits with status 2, and leaves the terminal it was started from as it was.  It
# used to wait at the first question reading nothing in a busy loop, or die of a hang-up.
source "$(dirname "$0")/lib.sh"
e2e_start not_a_terminal "$@"
wrapped_cases
printf '1\nAnn\n' >"$work/keys"

game="$build/bourse-seeded 1"
cases=(
  "null_input@exec $game </dev/null@standard input is not a terminal"
  "file_input@exec $game <$work/keys@standard input is not a terminal"
  "pipe_input@echo 1 | $game@standard input is not a terminal"
  "closed_input@exec $game <&-@standard input is not a terminal"
  "null_output@exec $game >/dev/null@standard output is not a terminal"
)
for entry in "${cases[@]}"; do
  IFS=@ read -r name command message <<<"$entry"
  start_case "$name" "$command"
  check_ended "$name" 2
  grep -qF "bourse-seeded: $message" "$work/stderr.$name" ||
    fail "$name: no '$message' on standard error: $(cat "$work/stderr.$name")"
  grep -qF "Run it in a terminal window" "$work/stderr.$name" ||
    fail "$name: the message does not say what to do: $(cat "$work/stderr.$name")"
  screen_has "How many players?" && fail "$name: the game started all the same"
done
echo "not a terminal end-to-end: ok"
