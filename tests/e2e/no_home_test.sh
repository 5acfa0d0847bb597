#!/usr/bin/env bash
# Started with an empty environment (a service, "env -i", some containers): no HOME and no
# XDG_STATE_HOME.  The game takes the home folder from the password database; for a user whose
# home folder cannot be made ("nobody", /nonexistent) its first screen says the game will not be
# saved and why, and a key then begins a new game.  Runs as "nobody", so it needs the superuser
# (as in CI) and setpriv; elsewhere it is skipped, for it would otherwise save in the home folder
# of whoever runs it.
source "$(dirname "$0")/lib.sh"
e2e_start no_home "$@"

if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null 2>&1; then
  echo "needs the superuser and setpriv to run as nobody; skipped"
  exit 77
fi
nobody=$(getent passwd nobody) || { echo "no user nobody; skipped"; exit 77; }
home=$(cut -d: -f6 <<<"$nobody")
[ -e "$home" ] && { echo "nobody's home $home exists; skipped"; exit 77; }

tm new-session -d -s t -x 80 -y 43 -n idle "sleep 600" || fail "tmux did not start"
pane=game
tm new-window -d -n game "sh -c 'echo \$\$ > $work/pid; exec env -i PATH=$PATH LANG=C.UTF-8 \
LC_ALL=C.UTF-8 TERM=tmux-256color setpriv --reuid=nobody --regid=nogroup --clear-groups \
$build/bourse-seeded 5'"
poll 50 test -s "$work/pid" || fail "the game did not start"
pid=$(cat "$work/pid")

tm send-keys -t "$pane" x
wait_for "This game will not be saved:" || fail "the first screen does not say the game is not saved"
screen_has "$home/.local/state/bourse/" || fail "the notice does not name the password database's home"
screen_has "Permission denied" || fail "the notice does not say why"
screen_has "Press any key for a new game." || fail "the notice does not say what comes next"
tm send-keys -t "$pane" x
wait_for "How many players?" || fail "no new game after the notice"
[ -e "$home" ] && fail "the game made $home"
tm kill-window -t game
poll 20 process_gone "$pid" || fail "the game outlived its window"
echo "no home: ok"
