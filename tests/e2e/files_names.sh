# Names as a user types them in a shell: a UTF-8 name is that file, saved in place with its own
# backup; a file named by "./" under its alias keeps its own backup; a directory says what it is;
# two sessions on one file ending together keep both texts.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

start_on() {
  e2e_shell_command "clear"
  e2e_run "$@"
  e2e_wait_for "Press any key"
  e2e_keys Enter
}

# A UTF-8 name: opened as the existing file, saved over it, its backup beside it.
printf 'invoice\r\n\x1a\x1a' > "$E2E_DIR/Счёт.txt"
start_on "Счёт.txt"
e2e_wait_for "invoice"
e2e_type "paid "
e2e_keys C-k s
e2e_wait_for "paid invoice"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the UTF-8 name ended with exit code $code"
[ "$(cat "$E2E_DIR/Счёт.txt" | head -c 12)" = "paid invoice" ] || e2e_fail "Счёт.txt not saved in place"
[ -e "$E2E_DIR/Счёт.bak" ] || e2e_fail "no Счёт.bak"
names=$(cd "$E2E_DIR" && ls | tr '\n' ' ')
[ "$names" = "Счёт.bak Счёт.txt " ] || e2e_fail "files after the save: $names"

# "./chapter one.txt" (CHAPTE~1.TXT inside, as "chapter notes.bak" is CHAPTE~1.BAK) shows in the
# header by its Linux name, without "./", and the backup is "chapter one.bak", the notes left
# byte for byte.
mkdir "$E2E_DIR/book"
printf 'notes' > "$E2E_DIR/book/chapter notes.bak"
printf 'one\r\n\x1a\x1a' > "$E2E_DIR/book/chapter one.txt"
printf 'two\r\n\x1a\x1a' > "$E2E_DIR/book/chapter two.txt"
e2e_shell_command "cd book"
start_on "./chapter one.txt"
e2e_wait_for "one"
[[ "$(e2e_row 1)" == "File: chapter one.txt "* ]] || e2e_fail "header: $(e2e_row 1)"
e2e_type "X"
e2e_keys C-k s
e2e_wait_for "Xone"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "./chapter one.txt ended with exit code $code"
e2e_shell_command "cd .."
b="$E2E_DIR/book"
[ "$(e2e_hex "$b/chapter notes.bak")" = "$(e2e_hex_of 'notes')" ] || e2e_fail "chapter notes.bak changed"
[ "$(e2e_hex "$b/chapter one.bak")" = "$(e2e_hex_of 'one\r\n\x1a\x1a')" ] || e2e_fail "no backup of chapter one"
[ "$(e2e_hex "$b/chapter two.txt")" = "$(e2e_hex_of 'two\r\n\x1a\x1a')" ] || e2e_fail "chapter two.txt changed"
names=$(cd "$b" && ls | tr '\n' '|')
[ "$names" = "chapter notes.bak|chapter one.bak|chapter one.txt|chapter two.txt|" ] || e2e_fail "files: $names"

# A directory given as the file to edit.
mkdir "$E2E_DIR/notes"
start_on notes
e2e_wait_for "Not a file: a directory"
e2e_keys Escape
e2e_wait_gone "Not a file"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the directory ended with exit code $code"

# The same file in two sessions, both changed, both told to end at once.
printf 'shared\r\n\x1a\x1a' > "$E2E_DIR/shared.txt"
start_on shared.txt
e2e_wait_for "shared"
e2e_type "first "
e2e_wait_for "first shared"
first=$(e2e_yorla_pid)
tmux -L "$E2E_SOCKET" new-session -d -s two -x 80 -y 25 -c "$E2E_DIR" \
  "exec env -i HOME=$E2E_DIR TERM=xterm-256color '$E2E_YORLA' shared.txt" || e2e_fail "no second session"
# Waits until the second session's screen holds the text.
two_wait_for() {
  local start=$SECONDS
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    tmux -L "$E2E_SOCKET" capture-pane -p -t two 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  e2e_fail "the second session never showed '$1'"
}
two_wait_for "Press any key"
tmux -L "$E2E_SOCKET" send-keys -t two Enter
# The first session's journal says the file is open there: opened all the same.
two_wait_for "SHARED.TXT is open in another Yorla (process $first). Open anyway (Y/N)?"
tmux -L "$E2E_SOCKET" send-keys -t two y
two_wait_for "shared"
tmux -L "$E2E_SOCKET" send-keys -t two -l "second "
two_wait_for "second shared"
second=$(tmux -L "$E2E_SOCKET" display-message -p -t two '#{pane_pid}')
kill -TERM "$first" "$second"
# Ended: gone, or a zombie its parent (the tmux server) has not taken yet.
ended() { [ ! -e "/proc/$1" ] || grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }
start=$SECONDS
until ended "$first" && ended "$second"; do
  [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "a session did not end after SIGTERM"
  sleep 0.1
done
saved=$(cd "$E2E_DIR" && cat shared.sav shared.sa1 2>/dev/null | tr -d '\r\032')
echo "$saved" | grep -q "first shared" || e2e_fail "the first session's text was lost: $saved"
echo "$saved" | grep -q "second shared" || e2e_fail "the second session's text was lost: $saved"
exit 0
