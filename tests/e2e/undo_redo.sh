# Undo and redo on a real terminal: lines typed, one deleted with ^Y, Ctrl+_ and Ctrl+/ take the
# deletion and the last typed line back, Ctrl+^ brings the line again; the screen and the file
# saved show it.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

# Waits until screen row $1 is $2 (trailing blanks aside).
expect_row() {
  local n=$1 want=$2 start=$SECONDS row
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    row=$(e2e_row "$n")
    row=${row:0:50}
    [ "${row%"${row##*[! ]}"}" = "$want" ] && return 0
    sleep 0.1
  done
  e2e_fail "row $n should be '$want', is '$(e2e_row "$n")'"
}

e2e_run --dos notes.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "File is new. Continue (Y/N): "
e2e_type y
e2e_wait_gone "File is new"
e2e_type "first line"
e2e_keys Enter
e2e_type "second line"
e2e_keys Enter
e2e_type "third line"
expect_row 7 "third line"
e2e_keys C-y
expect_row 6 "second line"
expect_row 7 ""
e2e_keys C-_  # the deletion undone
expect_row 7 "third line"
e2e_keys C-/  # the typed line undone
expect_row 7 ""
expect_row 6 "second line"
e2e_keys C-^  # and redone
expect_row 7 "third line"
e2e_wait_for "Line:    3 Col:   11"
e2e_keys C-k s
e2e_wait_gone "Writing the file"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the program ended with exit code $code"
want="first line\r\nsecond line\r\nthird line\x1a\x1a"
[ "$(e2e_hex "$E2E_DIR/notes.txt")" = "$(e2e_hex_of "$want")" ] ||
  e2e_fail "notes.txt holds $(e2e_hex "$E2E_DIR/notes.txt")"
echo "undo and redo: ok"
