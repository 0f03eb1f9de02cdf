# The file manager from the File menu: a listing of a directory with a long-named file (its alias
# shown), a copy of it under an 8.3 name, a rename and an erase, each checked on disk.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

printf 'minutes of the meeting\r\n' >"$E2E_DIR/meeting minutes.txt"
printf 'short\r\n' >"$E2E_DIR/a.txt"

file_menu() {
  e2e_keys Escape
  e2e_wait_for "ESC to exit menu"
  e2e_type f
  e2e_wait_for "Logged dir"
}

e2e_run a.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "short"

file_menu
e2e_type d
e2e_wait_for "Directory mask:"
e2e_keys Enter
e2e_wait_for "MEETIN~1.TXT"
e2e_wait_for "A.TXT"
e2e_wait_for "Please press any key to continue"
e2e_keys Space
e2e_wait_gone "Directory mask:"

e2e_type y  # the menu stays open: copY
e2e_wait_for "Source file:"
e2e_type "meetin~1.txt"
e2e_keys Enter
e2e_wait_for "Target file:"
e2e_type "notes.txt"
e2e_keys Enter
# Under 1 KB: no "KByte(s) copied" to wait on; the box goes when the copy is done.
start=$SECONDS
until cmp -s "$E2E_DIR/meeting minutes.txt" "$E2E_DIR/notes.txt"; do
  [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "notes.txt is not a copy"
  sleep 0.1
done
e2e_wait_gone "Source file:"

e2e_type r
e2e_wait_for "Old file name:"
e2e_type "notes.txt"
e2e_keys Enter
e2e_wait_for "New file name:"
e2e_keys BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
e2e_type "minutes.txt"
e2e_keys Enter
e2e_wait_for "File renamed - press any key"
e2e_keys Space
e2e_wait_gone "File renamed"
[ -f "$E2E_DIR/minutes.txt" ] && [ ! -e "$E2E_DIR/notes.txt" ] || e2e_fail "not renamed: $(ls "$E2E_DIR")"

e2e_type e
e2e_wait_for "File to delete:"
e2e_type "minutes.txt"
e2e_keys Enter
e2e_wait_for "Are you sure (Y/N): "
e2e_type y
e2e_wait_for "File deleted - press any key"
e2e_keys Space
e2e_wait_gone "File deleted"
[ ! -e "$E2E_DIR/minutes.txt" ] || e2e_fail "minutes.txt is still there"
[ -f "$E2E_DIR/meeting minutes.txt" ] || e2e_fail "the long-named file is gone"
e2e_keys Escape Escape
e2e_wait_for "ESC for pulldown menu"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "ended with $code"
echo "PASS"
