#!/usr/bin/env bash
# How much CPU the game burns while it waits on the main screen: runs the seeded game in tmux,
# plays through the set-up, then measures the processor time the process uses in 10 seconds of
# waiting, beside a busy loop measured the same way.  Goal: under 0.5% of one core.
#   bench/idle_cpu.sh [build folder]
set -euo pipefail
build=${1:-build}
seconds=10
command -v tmux >/dev/null || { echo "tmux not installed: apt-get install tmux"; exit 77; }
[ -x "$build/bourse-seeded" ] || { echo "no $build/bourse-seeded: run make test first"; exit 1; }

# A private tmux server, so that no other session is disturbed, with its socket in a folder of its
# own that goes away at the end; the game saves there too, never in the player's folder.
session="bourse-idle"
work=$(mktemp -d)
state="$work/state"
mkdir "$state"
tmux() { command tmux -S "$work/tmux.socket" "$@"; }
busy=
trap 'tmux kill-server 2>/dev/null || true; [ -z "$busy" ] || kill "$busy" 2>/dev/null || true; rm -rf "$work"' EXIT
tmux new-session -d -s "$session" -x 80 -y 43 "env XDG_STATE_HOME=$state $build/bourse-seeded 1"

wait_for() {
  for _ in $(seq 100); do
    tmux capture-pane -p -t "$session" | grep -q -- "$1" && return 0
    sleep 0.1
  done
  echo "never saw: $1"; tmux capture-pane -p -t "$session"; exit 1
}
type_line() { tmux send-keys -t "$session" -l "$1"; tmux send-keys -t "$session" Enter; }

tmux send-keys -t "$session" x  # ends the opening pause
wait_for "How many players"
type_line 1; wait_for "Name"; type_line "Ann"
wait_for "May I play too"; type_line n
wait_for "How many years"; type_line 5
wait_for "wilder"; type_line 5
wait_for "annual income"; type_line 0
wait_for "F8-Quit"

pid=$(tmux display -p -t "$session" '#{pane_pid}')
# Processor time of a process in nanoseconds: from the scheduler's account where the kernel keeps
# one, otherwise from the clock ticks of user and system time.
hz=$(getconf CLK_TCK)
cpu_ns() {
  if [ -r "/proc/$1/schedstat" ]; then
    awk '{print $1}' "/proc/$1/schedstat"
  else
    awk -v hz="$hz" '{printf "%.0f", ($14 + $15) * 1e9 / hz}' "/proc/$1/stat"
  fi
}
percent() { awk -v ns="$1" -v s="$2" 'BEGIN {printf "%.3f", 100 * ns / 1e9 / s}'; }

before=$(cpu_ns "$pid"); sleep "$seconds"; after=$(cpu_ns "$pid")
idle=$(percent $((after - before)) "$seconds")

# The same measurement of a loop that never waits, for scale.
bash -c 'while :; do :; done' &
busy=$!
sleep 0.2
b0=$(cpu_ns "$busy"); sleep "$seconds"; b1=$(cpu_ns "$busy")
kill "$busy"; wait "$busy" 2>/dev/null || true; busy=
spin=$(percent $((b1 - b0)) "$seconds")

echo "waiting on the main screen: ${idle}% of one core over ${seconds} s, $(((after - before) / 1000)) us of processor time (busy loop: ${spin}%)"
awk -v x="$idle" 'BEGIN {exit !(x < 0.5)}' || { echo "over the 0.5% goal"; exit 1; }
