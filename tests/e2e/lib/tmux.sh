# Shared helpers for the end-to-end scripts: Yorla in a real terminal (tmux, 80 x 25 unless a
# script asks for another size).
#
#   source "$(dirname "$0")/lib/tmux.sh"
#   e2e_init "$1"                 # the yorla binary; makes $E2E_DIR, a fresh tmux server
#   e2e_shell                     # a shell in the pane, in $E2E_DIR, prompt "e2e$ "; 80 x 25
#   e2e_shell 120 40              # ... in a pane of 120 x 40
#   e2e_run letter.txt            # runs yorla from that shell (its exit code is printed later)
#   e2e_wait_for "Yorla"          # waits (10 s) until the screen shows the text (wrapped lines joined)
#   e2e_keys Enter                # tmux key names (Escape, C-k, F12, Down, ...)
#   e2e_type "Hello"              # literal text
#   e2e_screen                    # prints the screen
#   e2e_wait_exit                 # waits for yorla to end; prints its exit code
#
# Every script gets its own tmux server (-L with a unique name), killed on exit with the temp
# directory. Failures print the screen and end the script with status 1.

E2E_TIMEOUT=${E2E_TIMEOUT:-10}

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_SOCKET:-}" ]; then
    echo "--- screen ---" >&2
    e2e_screen >&2 || true
    echo "--------------" >&2
  fi
  exit 1
}

e2e_cleanup() {
  if [ -n "${E2E_SOCKET:-}" ]; then
    tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
  fi
  if [ -n "${E2E_DIR:-}" ] && [ -d "$E2E_DIR" ]; then
    # The pane's processes may still be ending and writing: try again for a moment.
    local i
    for i in 1 2 3 4 5 6 7 8 9 10; do
      rm -rf "$E2E_DIR" 2>/dev/null && break
      sleep 0.2
    done
  fi
}

e2e_init() {
  E2E_YORLA=$(readlink -f "$1")
  [ -x "$E2E_YORLA" ] || { echo "FAIL: no yorla binary at '$1'" >&2; exit 1; }
  command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/yorla-e2e.XXXXXX")
  E2E_SOCKET="yorla-e2e-$$-$RANDOM"
  trap e2e_cleanup EXIT
}

# A bash without start-up files in a pane of $1 x $2 (80 x 25 unless given), working in $E2E_DIR.
e2e_shell() {
  local cols=${1:-80} rows=${2:-25}
  tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -s e2e -x "$cols" -y "$rows" -c "$E2E_DIR" \
    "env -i HOME=$E2E_DIR TERM=${E2E_TERM:-xterm-256color} PATH=/usr/bin:/bin PS1='e2e\$ ' bash --norc --noprofile" \
    || e2e_fail "tmux did not start"
  tmux -L "$E2E_SOCKET" set-option -g status off >/dev/null
  tmux -L "$E2E_SOCKET" resize-window -t e2e -x "$cols" -y "$rows" >/dev/null 2>&1 || true
  e2e_wait_for 'e2e$'
}

# Starts yorla with the given parameters from the shell; "EXIT=<code>" appears when it ends.
e2e_run() {
  local cmd="'$E2E_YORLA'"
  local a
  for a in "$@"; do cmd="$cmd '$a'"; done
  tmux -L "$E2E_SOCKET" send-keys -t e2e -l "clear; $cmd; echo EXIT=\$?"
  tmux -L "$E2E_SOCKET" send-keys -t e2e Enter
}

e2e_keys() { tmux -L "$E2E_SOCKET" send-keys -t e2e "$@"; }
e2e_type() { tmux -L "$E2E_SOCKET" send-keys -t e2e -l "$1"; }

# The visible screen, one line a row (retried: the server may be busy for a moment).
e2e_screen() {
  local i
  for i in 1 2 3 4 5; do
    if tmux -L "$E2E_SOCKET" capture-pane -p -t e2e 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The visible screen with the lines the terminal wrapped joined again: a line the shell printed
# is one line however long the names in it are (a temporary directory's, say).
e2e_joined_screen() {
  local i
  for i in 1 2 3 4 5; do
    if tmux -L "$E2E_SOCKET" capture-pane -p -J -t e2e 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits until the screen holds the text (fixed string), at most $2 seconds.
e2e_wait_for() {
  local text="$1" limit="${2:-$E2E_TIMEOUT}" start=$SECONDS
  while [ $((SECONDS - start)) -lt "$limit" ]; do
    if e2e_joined_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  e2e_fail "the screen never showed '$text'"
}

# Waits until the screen no longer holds the text.
e2e_wait_gone() {
  local text="$1" limit="${2:-$E2E_TIMEOUT}" start=$SECONDS
  while [ $((SECONDS - start)) -lt "$limit" ]; do
    if ! e2e_joined_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  e2e_fail "the screen still shows '$text'"
}

# Row n (1-based) of the screen.
e2e_row() { e2e_screen | sed -n "${1}p"; }

# The pane becomes $1 x $2, as a user drags the window's edge (the program gets SIGWINCH).
e2e_resize() { tmux -L "$E2E_SOCKET" resize-window -t e2e -x "$1" -y "$2" >/dev/null; }

# Waits until screen row $1 starts with $2.
e2e_expect_row() {
  local n=$1 want=$2 start=$SECONDS
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    [[ "$(e2e_row "$n")" == "$want"* ]] && return 0
    sleep 0.1
  done
  e2e_fail "row $n should start with '$want', is '$(e2e_row "$n")'"
}

# The bytes of file $1, and of the printf string $2, as one string of hex digits.
e2e_hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
e2e_hex_of() { printf '%b' "$1" | od -An -v -tx1 | tr -d ' \n'; }

# The process id of the yorla started by e2e_run (the shell's child), waiting for it to appear.
e2e_yorla_pid() {
  local shell pid start=$SECONDS
  shell=$(tmux -L "$E2E_SOCKET" display-message -p -t e2e '#{pane_pid}')
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    pid=$(ps -o pid= --ppid "$shell" 2>/dev/null | head -n 1 | tr -d ' ')
    if [ -n "$pid" ]; then echo "$pid"; return 0; fi
    sleep 0.1
  done
  e2e_fail "yorla did not start"
}

# Waits for yorla to end and prints its exit code.
e2e_wait_exit() {
  local start=$SECONDS line
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    line=$(e2e_screen | grep -o 'EXIT=[0-9][0-9]*' | tail -n 1)
    if [ -n "$line" ]; then echo "${line#EXIT=}"; return 0; fi
    sleep 0.1
  done
  e2e_fail "yorla did not end"
}

# Is the process still there?
e2e_alive() { kill -0 "$1" 2>/dev/null; }

# Waits until the process has gone.
e2e_wait_dead() {
  local pid="$1" start=$SECONDS
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    e2e_alive "$pid" || return 0
    sleep 0.1
  done
  e2e_fail "process $pid is still running"
}

# The pane is on the normal screen (not the alternate one a full-screen program uses).
e2e_normal_screen() {
  [ "$(tmux -L "$E2E_SOCKET" display-message -p -t e2e '#{alternate_on}')" = "0" ]
}

# Runs a command line in the pane's shell and waits for its marker; prints the screen after.
e2e_shell_command() {
  local n=$RANDOM
  # The marker is split in the command line, so only the output shows it whole.
  tmux -L "$E2E_SOCKET" send-keys -t e2e -l "$1; echo DO''NE$n"
  tmux -L "$E2E_SOCKET" send-keys -t e2e Enter
  e2e_wait_for "DONE$n"
}

# Waits until yorla has the terminal: the alternate screen, something drawn on it.
e2e_wait_taken_over() {
  local start=$SECONDS
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    if ! e2e_normal_screen && e2e_screen | grep -q '[^ ]'; then return 0; fi
    sleep 0.1
  done
  e2e_fail "yorla never took over the terminal"
}

# Waits until the screen is exactly the given text (as e2e_screen prints it).
e2e_wait_screen() {
  local want="$1" start=$SECONDS
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    if [ "$(e2e_screen)" = "$want" ]; then return 0; fi
    sleep 0.1
  done
  e2e_fail "the screen did not come back as it was"
}

# The terminal modes are those saved in $E2E_DIR/$1 (by "stty -g > FILE" in the shell).
e2e_expect_modes() {
  e2e_shell_command "stty -g > modes.now"
  cmp -s "$E2E_DIR/$1" "$E2E_DIR/modes.now" || e2e_fail "terminal modes not restored: $(cat "$E2E_DIR/modes.now")"
}
