# Shared by the end-to-end tests: sourced, never run on its own (CTest runs only *_test.sh).
#
#   source "$(dirname "$0")/lib.sh"; e2e_start NAME "$@"
#
# gives the test a private tmux server (its own socket, so tests run side by side), a scratch
# folder $work, and helpers that poll the screen with a time limit instead of sleeping blindly.
# The socket lives in $work, not in the shared tmux folder: the server, its socket and the folder
# go away when the test ends, however it ends.

e2e_start() {
  set -u
  export LC_ALL=C.UTF-8
  e2e_name=$1
  build=${2:?usage: ${e2e_name}_test.sh BUILD_DIR}
  build=$(cd "$build" && pwd)
  if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed; skipped (install it with: sudo apt-get install -y tmux)"
    exit 77
  fi
  [ -x "$build/bourse-seeded" ] || {
    echo "FAIL: no $build/bourse-seeded"
    exit 1
  }
  work=$(mktemp -d)
  socket="$work/tmux.socket"
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$work"
}

# For a test that runs a program without a terminal (no tmux): $build, the program there (the
# test skips when it is not built), and a scratch folder $work that goes away at the end.
#   source "$(dirname "$0")/lib.sh"; plain_start NAME PROGRAM "$@"
plain_start() {
  set -u
  build=${3:?usage: ${1}_test.sh BUILD_DIR}
  build=$(cd "$build" && pwd)
  [ -x "$build/$2" ] || {
    echo "$build/$2 is not built; skipped"
    exit 77
  }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

tm() { LC_ALL=C.UTF-8 tmux -S "$socket" "$@"; }

# The pane the helpers look at; a test with several windows sets it.
pane=t

fail() {
  echo "FAIL: $*"
  if [ -n "${socket:-}" ]; then
    echo "--- screen ---"
    tm capture-pane -p -t "$pane" 2>/dev/null
  fi
  exit 1
}

screen_text() { tm capture-pane -p -t "$pane"; }
# Row N (1-based) of the screen as it is now, or of the text given as the second argument.
row() { sed -n "$1p" <<<"${2:-$(screen_text)}"; }
# Characters FROM..TO (1-based columns) of a row's text.
# (Character positions, not bytes: the script runs in a UTF-8 locale, see e2e_start.)
columns() { printf '%s' "${1:$(($2 - 1)):$(($3 - $2 + 1))}"; }
flag() { tm display -p -t "$pane" "#{$1}"; }

# Polls until the command succeeds, for at most the given tenths of a second (default 10 s).
poll() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}
# The screen once the game has finished drawing it: two captures a fifth of a second apart agree
# (a screen read the moment its first words show may still be half drawn on a loaded machine).
settled_screen() {
  local before now
  before=$(screen_text)
  for _ in $(seq 50); do
    sleep 0.2
    now=$(screen_text)
    [ "$now" = "$before" ] && break
    before=$now
  done
  printf '%s\n' "$now"
}
screen_has() { screen_text | grep -qF -- "$1"; }
screen_lacks() { ! screen_has "$1"; }
wait_for() { poll "${2:-100}" screen_has "$1"; }
wait_gone() { poll "${2:-100}" screen_lacks "$1"; }
row_is() { [ "$(row "$1")" = "$2" ]; }
wait_row() { poll "${3:-100}" row_is "$1" "$2"; }
# A process that has ended is gone, even while its parent has not yet collected it (a zombie).
process_gone() { ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" = Z ]; }
# True when the shell waits for a command: its prompt alone on the last line written.  A prompt
# with a command behind it is only the echo of an earlier line, there before the command ran.
shell_waits() { [ "$(screen_text | sed '/^$/d' | tail -n 1)" = 'READY$' ]; }
wait_prompt() { poll "${1:-100}" shell_waits; }

# Starts the private server with one window, 80x43, running a clean interactive shell whose
# prompt is "READY$ ".  Extra arguments are environment settings for that shell (LANG, TERM...).
start_shell() {
  tm new-session -d -s t -x 80 -y 43 \
    "env -i HOME=$work XDG_STATE_HOME=$work/state HISTFILE=/dev/null PATH=$PATH LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color $* bash --norc --noprofile -i" ||
    fail "tmux did not start"
  tm send-keys -t "$pane" "PS1='READY\$ '" Enter
  wait_prompt || fail "no shell prompt"
}

# Runs the seeded game in the shell; its process id lands in $work/pid.  Extra arguments go in
# front of the program (environment settings, for instance).  Each run saves its game in a
# folder of its own under $work, so that no run finds another's saved game; a test that means
# to find one again sets state_home to the folder to use.
run_game() {
  local seed=$1
  shift
  local home=${state_home:-$(mktemp -d "$work/state.XXXXXX")}
  rm -f "$work/pid"
  tm send-keys -t "$pane" "clear; XDG_STATE_HOME=$home $* sh -c 'echo \$\$ > $work/pid; exec $build/bourse-seeded $seed'" Enter
  poll 50 test -s "$work/pid" || fail "the game did not start"
}
game_pid() { cat "$work/pid"; }

# Types a line as a player does: the characters, then Enter.
type_line() {
  tm send-keys -t "$pane" -l -- "$1"
  tm send-keys -t "$pane" Enter
}
# Waits for a prompt, then answers it.
answer() {
  wait_for "$1" || fail "never asked: $1"
  type_line "$2"
}

# The set-up dialogue with the usual answers: the opening pause cut short with a key, the given
# players (the computer joins at level 3 when the last argument is "y", stays out on "n"; with
# six players it is not asked), five years, wildness 5, no salary.  Ends on the main screen.
play_setup() {
  local computer=${*: -1}
  local names=("${@:1:$#-1}")
  tm send-keys -t "$pane" x
  answer "How many players?" "${#names[@]}"
  local p=1 name
  for name in "${names[@]}"; do
    answer "Player # $p 's Name:?" "$name"
    p=$((p + 1))
  done
  # Six players leave no place for the computer: it is not offered.
  if [ "${#names[@]}" -lt 6 ]; then
    answer "May I play too?" "$computer"
    [ "$computer" = y ] && answer "(1=Guesser ; 6=Wizard)?" 3
  fi
  answer "How many years of play (1-60)?" 5
  answer "wilder! (Must be 1 or above). ?" 5
  answer "What's the annual income?" 0
  wait_main_screen
}

# (The screen is read with its trailing blanks cut off.)
key_bar=" F1-Port F2-Open F3-Close F4-Margin F5-Next Year F6-Analysis F7-History F8-Quit"
wait_main_screen() {
  wait_row 43 "$key_bar" || fail "the main screen did not come"
  wait_for "This is year" || fail "the main screen is not complete"
}

# F5, with Enter for each wait and pause of the year end (the change report pauses at every
# row; keys pressed ahead cut them short), until the main screen shows year $1.  Enter left over
# at the main screen only redraws it.
next_year() {
  local next="This is year $1 ."
  local enters
  enters=$(printf 'Enter %.0s' $(seq 40))
  tm send-keys -t "$pane" F5
  for _ in $(seq 300); do
    screen_has "$next" && [ "$(row 43)" = "$key_bar" ] && break
    # shellcheck disable=SC2086
    tm send-keys -t "$pane" $enters
  done
  wait_for "$next" 10 || fail "$pane: the year did not move on to $1"
  wait_main_screen
}

# The terminal modes the shell sees, in a form that compares line by line.
modes_of() { tr ' ;' '\n\n' <"$1" | grep -v '^$' | sort; }

# Cases that each run the game in a window of their own under a small non-interactive wrapper,
# which notes the terminal modes before and after the game (an interactive shell would mend them
# itself after a signal and so hide a fault), the game's exit status and what it wrote on
# standard error.  Call wrapped_cases once: it starts the server with an idle window.
# In the case "hangup" the wrapper dies of the hang-up like a login shell, so that the system
# hangs up the game too; in a case whose name starts with "nohup" the hang-up is ignored, as
# nohup does, and the game inherits that; elsewhere the wrapper outlives a hang-up.
wrapped_cases() {
  tm new-session -d -s t -x 80 -y 43 -n idle "sleep 600" || fail "tmux did not start"
  cat >"$work/run.sh" <<EOF
name=\$1
command=\${2:-exec $build/bourse-seeded 1}
trap : INT TERM
case \$name in hangup) ;; nohup*) trap '' HUP ;; *) trap : HUP ;; esac
ulimit -c 0
# Each case saves its game in a folder of its own.
export XDG_STATE_HOME="$work/state.\$name"
stty -a > "$work/before.\$name"
sh -c 'echo \$\$ > "\$1"; eval "\$2"' sh "$work/pid.\$name" "\$command" 2> "$work/stderr.\$name"
echo \$? > "$work/status.\$name"
stty -a > "$work/after.\$name"
echo "ENDED \$name"
read -r _
EOF
}

# Starts a case: NAME, the shell command that runs the game (the seeded game with seed 1 when
# left out; "exec" in front keeps the process id in $pid the game's), and settings for the
# environment (TERM=dumb...).
start_case() {
  pane=$1
  tm new-window -d -n "$1" \
    "env -i HOME=$work PATH=$PATH LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color ${3:-} bash $work/run.sh $1 '${2:-}'"
  poll 50 test -s "$work/pid.$1" || fail "$1: the game did not start"
  pid=$(cat "$work/pid.$1")
}

# The case has ended within two seconds of the cause, by the given exit status, and the terminal
# is as it was: the same modes, off the alternate screen, the cursor showing.
check_ended() {
  local name=$1 status=$2
  poll 20 process_gone "$pid" || fail "$name: the game is still running two seconds later"
  wait_for "ENDED $name" 30 || fail "$name: the wrapper did not go on after the game"
  [ "$(cat "$work/status.$name")" = "$status" ] ||
    fail "$name: exit status $(cat "$work/status.$name"), not $status"
  [ "$(flag alternate_on)" = 0 ] || fail "$name: still on the alternate screen"
  [ "$(flag cursor_flag)" = 1 ] || fail "$name: the cursor is hidden"
  modes_of "$work/after.$name" | grep -qx echo || fail "$name: echo is off"
  modes_of "$work/after.$name" | grep -qx icanon || fail "$name: canonical mode is off"
  diff <(modes_of "$work/before.$name") <(modes_of "$work/after.$name") ||
    fail "$name: the terminal modes changed"
}
