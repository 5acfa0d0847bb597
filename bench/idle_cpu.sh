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

session="bourse-idle-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true' EXIT
tmux new-session -d -s "$session" -x 80 -y 43 "$build/bourse-seeded 1"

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
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks "$pid"); sleep "$seconds"; after=$(ticks "$pid")
idle=$(awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * t / hz / s}')

timeout "$seconds" bash -c 'while :; do :; done' & busy=$!
b0=$(ticks "$busy"); sleep $((seconds - 1)); b1=$(ticks "$busy"); wait "$busy" 2>/dev/null || true
spin=$(awk -v t=$((b1 - b0)) -v hz="$hz" -v s=$((seconds - 1)) 'BEGIN {printf "%.1f", 100 * t / hz / s}')

echo "waiting on the main screen: ${idle}% of one core over ${seconds} s (busy loop: ${spin}%)"
awk -v x="$idle" 'BEGIN {exit !(x < 0.5)}' || { echo "over the 0.5% goal"; exit 1; }
