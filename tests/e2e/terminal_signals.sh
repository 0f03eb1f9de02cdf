# Yorla takes over a real terminal and gives it back on every way out: SIGTERM, SIGHUP, SIGINT,
# the other signals that would end a program (SIGUSR1, SIGALRM), SIGQUIT, a crash; SIGTSTP suspends and the screen comes back on fg; control keys reach the program.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell
e2e_shell_command "stty -g > modes.start"

# Ends by signal `sig` and expects exit code `want`, the normal screen and the start modes back.
ends_by() {
  local sig="$1" want="$2"
  e2e_shell_command "clear"
  e2e_run
  e2e_wait_taken_over
  local pid
  pid=$(e2e_yorla_pid)
  kill -"$sig" "$pid"
  e2e_wait_dead "$pid"
  local code
  code=$(e2e_wait_exit)
  [ "$code" = "$want" ] || e2e_fail "SIG$sig: exit code $code, expected $want"
  e2e_normal_screen || e2e_fail "SIG$sig: still on the alternate screen"
  e2e_expect_modes modes.start
  # The shell is usable again: what is typed is echoed and runs.
  e2e_shell_command "echo usable-after-$sig"
  e2e_wait_for "usable-after-$sig"
}

ends_by TERM 143
ends_by HUP 129
ends_by INT 130
ends_by USR1 138
ends_by ALRM 142
ends_by SEGV 139
ends_by ABRT 134
ends_by QUIT 131

# Flow control and signal characters are the program's keys, not the terminal's.
e2e_shell_command "clear"
e2e_run
e2e_wait_taken_over
pid=$(e2e_yorla_pid)
e2e_keys C-s C-q C-c C-z 'C-\'
sleep 0.5
e2e_alive "$pid" || e2e_fail "a control key ended the program"

# SIGTSTP: the terminal back for the shell; fg brings the same screen back.
sleep 0.3
before=$(e2e_screen)
kill -TSTP "$pid"
e2e_wait_for "Stopped"
e2e_normal_screen || e2e_fail "suspended, but still on the alternate screen"
e2e_expect_modes modes.start
e2e_shell_command "clear"
e2e_type "fg"
e2e_keys Enter
e2e_wait_taken_over
e2e_wait_screen "$before"

# A terminal smaller than 80 x 24 gets a notice until it is big enough again.
tmux -L "$E2E_SOCKET" resize-window -t e2e -x 60 -y 20
e2e_wait_for "Yorla needs a terminal of at least 80 x 24"
tmux -L "$E2E_SOCKET" resize-window -t e2e -x 80 -y 25
e2e_wait_screen "$before"

# (after fg the shell prints no exit code of its own)
kill -TERM "$pid"
e2e_wait_dead "$pid"
e2e_wait_for 'e2e$'
e2e_normal_screen || e2e_fail "ended after fg, but still on the alternate screen"
e2e_expect_modes modes.start
echo "PASS"
