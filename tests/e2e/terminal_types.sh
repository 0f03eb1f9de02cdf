# The terminal type decides the output: TERM=dumb is refused with a message and exit code 1,
# and a vt100 (no colours in its terminfo entry) is sent no colour sequences.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
E2E_TERM=vt100 e2e_shell
printf 'Dear Ann,\r\n' > "$E2E_DIR/letter.txt"

tmux -L "$E2E_SOCKET" pipe-pane -t e2e "cat > '$E2E_DIR/bytes.out'"
e2e_run letter.txt
e2e_wait_for "Press any key to begin"
e2e_keys Space
e2e_wait_for "Dear Ann,"
e2e_type "X"  # a character typed into a row: xterm would get it with an insert
e2e_wait_for "XDear Ann,"
e2e_keys Escape
e2e_wait_for "ESC to exit menu"
e2e_keys Escape
e2e_wait_for "ESC for pulldown menu"
e2e_keys C-k x
e2e_wait_for "Save Changes (Y/N)?"
e2e_type "n"
code=$(e2e_wait_exit)
[ "$code" = "0" ] || e2e_fail "exit code $code on a vt100"
tmux -L "$E2E_SOCKET" pipe-pane -t e2e
[ -s "$E2E_DIR/bytes.out" ] || e2e_fail "no bytes captured"
if LC_ALL=C grep -aEq $'\x1b\\[[0-9;]*(3[0-7]|4[0-7]|9[0-7])(;[0-9;]*)?m' "$E2E_DIR/bytes.out"; then
  e2e_fail "colour sequences sent to a vt100: $(LC_ALL=C grep -aEo $'\x1b\\[[0-9;]*m' "$E2E_DIR/bytes.out" | sort -u | head -5 | cat -v)"
fi
LC_ALL=C grep -aq $'\x1b\\[0;7m' "$E2E_DIR/bytes.out" || e2e_fail "no reverse video for the highlighted cells"
# Nor what its entry lacks: the move to a column, inserting and deleting characters.
if LC_ALL=C grep -aEq $'\x1b\\[[0-9]*[G@P]' "$E2E_DIR/bytes.out"; then
  e2e_fail "a vt100 was sent a sequence it lacks: $(LC_ALL=C grep -aEo $'\x1b\\[[0-9]*[G@P]' "$E2E_DIR/bytes.out" | sort -u | cat -v)"
fi

e2e_shell_command "clear; TERM=dumb '$E2E_YORLA' letter.txt; echo EXIT=\$?"
e2e_wait_for "EXIT=1"
e2e_screen | grep -q 'the terminal "dumb" cannot move its cursor' || e2e_fail "no clear message for TERM=dumb"
echo "PASS"
