#!/usr/bin/env bash
# The opening pause shows the screen as the program found it: the shell's own screen stays on
# view (no alternate screen, its text still there) until the pause ends; a key ends it (F8 is not
# armed yet: it only ends the pause), and then the full screen comes with the first question.
# Suspended with Ctrl-Z and brought back with fg during the pause, it still reads a key at once.
source "$(dirname "$0")/lib.sh"
e2e_start opening "$@"
start_shell
tm send-keys -t "$pane" "clear; echo OPENING-MARK; sh -c 'echo \$\$ > $work/pid; exec $build/bourse-seeded 1'" Enter
poll 50 test -s "$work/pid" || fail "the game did not start"

# For two seconds of the pause (checked every tenth of a second) the shell's screen stays.
shell_screen_on_view() { [ "$(flag alternate_on)" = 0 ] && screen_has OPENING-MARK; }
for _ in $(seq 20); do
  shell_screen_on_view || fail "the shell's screen left during the opening pause"
  sleep 0.1
done

tm send-keys -t "$pane" C-z
wait_for "Stopped" 30 || fail "Ctrl-Z did not suspend the game in the opening pause"
tm send-keys -t "$pane" "fg" Enter
# About 4 seconds of the pause are left: a key read at once ends it well before.
tm send-keys -t "$pane" F8
wait_for "How many players?" 20 || fail "F8 did not end the opening pause after fg"
[ "$(flag alternate_on)" = 1 ] || fail "the first question is not on the full screen"
screen_has OPENING-MARK && fail "the shell's text shows through the first question"
screen_has "Do you really want to quit?" && fail "F8 asked to quit before the game was set up"
echo "opening end-to-end: ok"
