#!/usr/bin/env bash
# A Yorla.msg in the directory the editor is started in (someone else's: an unpacked archive, a
# shared project) changes no text on the screen: messages and questions come from the program's
# own directory only. As root the editor runs as the user nobody, as a user starting it there.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

# The shared directory: a letter and a planted message file that rewords every number.
chmod 755 "$E2E_DIR"
mkdir "$E2E_DIR/shared"
printf 'Hello\r\n' >"$E2E_DIR/shared/letter.txt"
for n in $(seq 1 255); do printf '%03d Planted message %d\r\n' "$n" "$n"; done >"$E2E_DIR/shared/Yorla.msg"
cp "$E2E_DIR/shared/Yorla.msg" "$E2E_DIR/shared/YORLA.MSG"
as_user=""
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "skipped: root without setpriv"; exit 0; }
  chown -R 65534:65534 "$E2E_DIR/shared"
  as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi

e2e_shell
e2e_shell_command "cd shared"
tmux -L "$E2E_SOCKET" send-keys -t e2e -l "clear; $as_user '$E2E_YORLA' letter.txt; echo EXIT=\$?"
tmux -L "$E2E_SOCKET" send-keys -t e2e Enter
e2e_wait_for "1.05"  # the title box
e2e_keys Space
e2e_wait_for "Line:"
e2e_keys C-k C-u
e2e_wait_for "Interrupted by Ctrl-U - Press ESC"
e2e_screen | grep -qF "Planted" && e2e_fail "a message came from the start directory"
e2e_keys Escape
e2e_wait_gone "Press ESC"
# A question: the file changed on disk since it was read.
sleep 1.1
printf 'Changed\r\n' >>"$E2E_DIR/shared/letter.txt"
e2e_type "x"
e2e_keys C-k s
e2e_wait_for "File changed on disk. Replace (Y/N)?"
e2e_screen | grep -qF "Planted" && e2e_fail "a question came from the start directory"
e2e_type "n"
e2e_wait_gone "Replace (Y/N)?"
kill -TERM "$(e2e_yorla_pid)"
e2e_wait_exit >/dev/null
echo ok
