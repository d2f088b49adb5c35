# Shared helpers of the end-to-end tests: the real binary in a real terminal.
# Each test gets its own tmux server (its own socket), an 80 x 25 window and
# a fresh working directory; everything is removed when the test ends.
#
# Usage in a test: source lib.sh "$@"  (arguments: the binary, the samples).

set -euo pipefail

MORSEMID=$(readlink -f "$1")
SAMPLES=$(readlink -f "$2")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/morsemid-e2e-XXXXXX")
SOCKET_BASE="morsemid-e2e-$$-$RANDOM"
SOCKET="$SOCKET_BASE-0"
runs=0
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# No configuration of the user's own: a test that wants one makes it.
export XDG_CONFIG_HOME="$WORK/no-config"
# ncurses keeps some memory to the end by design; the sanitizer build must
# not count it as a leak of the program's own.
export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp:${LSAN_OPTIONS:-}"
failures=0

cleanup() {
  local n
  for ((n = 0; n <= runs; n++)); do tmux -L "$SOCKET_BASE-$n" kill-server 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# start_program [--size COLSxROWS] [--env NAME=VALUE]... ARGS...: runs
# morsemid with ARGS in the working directory, with NAME set to VALUE in its
# environment; its exit status lands in $WORK/status, its standard error in
# $WORK/stderr, the terminal settings before and after in $WORK/stty.before
# and $WORK/stty.after.
start_program() {
  local cols=80 rows=25 environment=""
  if [ "${1:-}" = --size ]; then
    cols=${2%x*} rows=${2#*x}
    shift 2
  fi
  while [ "${1:-}" = --env ]; do
    environment+=" $(printf '%q' "$2")"
    shift 2
  done
  rm -f "$WORK/status" "$WORK/stderr" "$WORK/shell.pid"
  local args=""
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  cat > "$WORK/run.sh" <<SCRIPT
cd "\$1"
echo \$\$ > "$WORK/shell.pid"
stty -g > "$WORK/stty.before"
env$environment "$MORSEMID"$args 2> "$WORK/stderr"
status=\$?
stty -g > "$WORK/stty.after"
echo \$status > "$WORK/status"
exec sleep 600
SCRIPT
  # Each run gets a server of its own: a server just told to stop may still
  # hold its socket for a moment.
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  runs=$((runs + 1))
  SOCKET="$SOCKET_BASE-$runs"
  printf 'set -g status off\nset -sg escape-time 10\nset -g default-terminal tmux-256color\n' > "$WORK/tmux.conf"
  tmux -L "$SOCKET" -f "$WORK/tmux.conf" new-session -d -x "$cols" -y "$rows" \
    "bash $WORK/run.sh $(printf '%q' "$DIR")"
}

# The screen as text, one line per row.
screen_text() { tmux -L "$SOCKET" capture-pane -p; }
# The screen with colour escapes.
screen_escapes() { tmux -L "$SOCKET" capture-pane -p -e; }

send() { tmux -L "$SOCKET" send-keys "$@"; }

# wait_for TEXT [SECONDS]: waits until TEXT shows on the screen.
wait_for() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    if screen_text | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  fail "'$text' never showed; the screen was:"
  screen_text >&2
  return 1
}

# wait_exit [SECONDS]: waits for the program to end; prints its status.
wait_exit() {
  local limit=${1:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    if [ -s "$WORK/status" ]; then cat "$WORK/status"; return 0; fi
    sleep 0.05
  done
  echo "still running"
}

# expect_exit STATUS [SECONDS]: the program ended with STATUS, and the
# terminal settings are as they were before it started.
expect_exit() {
  local got
  got=$(wait_exit "${2:-10}")
  [ "$got" = "$1" ] || fail "exit status $got, expected $1"
  if [ -s "$WORK/stty.after" ] && ! cmp -s "$WORK/stty.before" "$WORK/stty.after"; then
    fail "terminal settings not restored"
  fi
}

# expect_screen_restored: after the program ended, the terminal shows the
# screen it showed before (not the program's alternate screen) and its
# cursor again.
expect_screen_restored() {
  local state
  state=$(tmux -L "$SOCKET" display -p '#{alternate_on} #{cursor_flag}')
  [ "$state" = "0 1" ] || fail "screen not restored (alternate screen, cursor shown: $state)"
}

# The process id of the running morsemid: the child of this run's shell
# (other tests may run the same binary at the same time).
program_pid() { pgrep -n -P "$(cat "$WORK/shell.pid")" || true; }

# new_dir: a fresh working directory for the next run, in $DIR.
# Whether the program is writing NAME in DIR: under its hidden temporary
# name, or into a file that has no name yet (O_TMPFILE), which /proc shows
# among its open files as DIR/#inode (deleted).
writing_output() {
  local dir=$1 name=$2 pid real fd
  ls -A "$dir" | grep -qF ".$name." && return 0
  pid=$(program_pid)
  [ -n "$pid" ] || return 1
  real=$(cd "$dir" && pwd -P)
  # The program itself, or the one a wrapper script of the test started.
  for fd in /proc/"$pid"/fd/* $(pgrep -P "$pid" | sed 's#.*#/proc/&/fd/*#'); do
    case "$(readlink "$fd" 2>/dev/null)" in "$real/#"*" (deleted)") return 0 ;; esac
  done
  return 1
}

# have TOOL: whether TOOL is on the PATH. Without it the checks that need
# it are left out, with a word, except under CI=true, where everything must
# run: there its absence fails the test.
have() {
  command -v "$1" >/dev/null && return 0
  if [ "${CI:-}" = true ]; then
    fail "$1 is not installed"
  else
    echo "without $1: the checks that need it are left out"
  fi
  return 1
}

# cannot_run_here WHY: ends a test that cannot run here: skipped (77), or
# failed under CI=true.
cannot_run_here() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $*" >&2
    exit 1
  fi
  echo "skipped: $*"
  exit 77
}

new_dir() {
  DIR=$(mktemp -d "$WORK/dir-XXXXXX")
}

finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
