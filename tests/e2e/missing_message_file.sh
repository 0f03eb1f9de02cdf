#!/usr/bin/env bash
# Messages in a real terminal: Ctrl-U at the prefix prompt shows message 37 on row 1 until ESC
# (between commands it stops nothing and says nothing); with the message file nowhere, the same
# keys end the program with the fatal error screen on the restored terminal and exit code 1.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

# A copy of the program in a directory of its own, with its support files but no Yorla.msg.
mkdir "$E2E_DIR/prog"
cp "$E2E_YORLA" "$E2E_DIR/prog/yorla"
for f in "$(dirname "$E2E_YORLA")"/Yorla.*; do
  [ "$(basename "$f")" = Yorla.msg ] || cp "$f" "$E2E_DIR/prog/"
done
printf 'Hello\r\n' >"$E2E_DIR/letter.txt"

e2e_shell

# With the message file beside the program.
e2e_run letter.txt
e2e_wait_for "1.05"  # the title box
e2e_keys Space
e2e_wait_for "Line:"
e2e_keys C-u
sleep 0.3
e2e_row 1 | grep -qF "Interrupted" && e2e_fail "Ctrl-U between commands said it interrupted something"
e2e_keys C-k C-u
e2e_wait_for "Interrupted by Ctrl-U - Press ESC"
e2e_keys x
sleep 0.3
e2e_row 1 | grep -qF "Interrupted by Ctrl-U" || e2e_fail "a key other than ESC ended the message"
e2e_keys Escape
e2e_wait_gone "Press ESC"
e2e_row 5 | grep -q "^Hello *$" || e2e_fail "the key typed during the message reached the text"
kill -TERM "$(e2e_yorla_pid)"
e2e_wait_exit >/dev/null

# Without it.
e2e_shell_command "clear"
E2E_YORLA="$E2E_DIR/prog/yorla"
e2e_run letter.txt
e2e_wait_for "1.05"
e2e_keys Space
e2e_wait_for "Line:"
e2e_keys C-k C-u
code=$(e2e_wait_exit)
[ "$code" = 1 ] || e2e_fail "exit code $code, expected 1"
e2e_normal_screen || e2e_fail "still on the alternate screen"
e2e_screen | grep -qF " * Yorla *  ERROR" || e2e_fail "no error banner"
e2e_screen | grep -qF " * Yorla * Could not find the file :Yorla.msg" || e2e_fail "no fatal line"
echo ok
