# On a terminal without an alternate screen (the Linux console; here tmux with alternate-screen
# off) the editor's screen does not stay behind when it ends: the shell gets a clean screen.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell
tmux -L "$E2E_SOCKET" set-window-option -t e2e alternate-screen off >/dev/null
e2e_shell_command "clear"
e2e_run
e2e_wait_for "Press any key to begin"
pid=$(e2e_yorla_pid)
kill -TERM "$pid"
e2e_wait_dead "$pid"
code=$(e2e_wait_exit)
[ "$code" = "143" ] || e2e_fail "exit code $code, expected 143"
if e2e_screen | grep -qF "Press any key to begin"; then
  e2e_fail "the editor's screen stayed behind"
fi
e2e_shell_command "echo usable"
echo "PASS"
