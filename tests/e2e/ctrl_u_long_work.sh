# Ctrl-U in a real terminal: typed while three million lines are opened, it either stops the
# reading (the message, then a text of part of the file that has no file) or came too late
# (no message, the whole file, under its name); typed during the save of the whole text, it
# changes nothing: no message, the file saved whole, the next key typed as usual.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
E2E_TIMEOUT=60
LINES_IN_FILE=3000000
awk -v n=$LINES_IN_FILE 'BEGIN { for (i = 1; i <= n; i++) printf "line %d\r\n", i }' > "$E2E_DIR/big.txt"
printf '\x1a\x1a' >> "$E2E_DIR/big.txt"  # the own form's end marks
cp "$E2E_DIR/big.txt" "$E2E_DIR/expected"
e2e_shell

# The line number the status box shows.
status_line() { e2e_row 2 | grep -o 'Line:[ 0-9]*' | tr -dc '0-9'; }

# Opens big.txt with Ctrl-U typed $1 seconds after the reading began; OUTCOME is "stopped" or
# "whole" once the outcome is checked.
open_with_ctrl_u() {
  e2e_run big.txt
  e2e_wait_for "Press any key"
  e2e_keys Enter
  sleep "$1"
  e2e_keys C-u
  local start=$SECONDS said=no
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    if e2e_row 1 | grep -qF "Interrupted by Ctrl-U"; then said=yes; break; fi
    e2e_screen | grep -qF "Line:    1 Col:    1" && break
    sleep 0.05
  done
  if [ "$said" = yes ]; then
    e2e_row 11 | grep -qF "Reading the file. Please wait" || e2e_fail "the message came after the reading"
    e2e_keys Escape
    e2e_wait_for "Line:    1 Col:    1"
    e2e_row 1 | grep -qF "File: <None>" || e2e_fail "a text stopped part-way keeps the file's name"
  else
    sleep 0.3
    e2e_row 1 | grep -qF "Interrupted" && e2e_fail "a message after the whole file was read"
    e2e_row 1 | grep -qF "File: big.txt" || e2e_fail "the whole file read lost its name"
  fi
  e2e_keys C-q c
  sleep 0.5
  local last
  last=$(status_line)
  if [ "$said" = yes ]; then
    [ "$last" -lt "$LINES_IN_FILE" ] || e2e_fail "stopped, yet $last lines"
    OUTCOME=stopped
  else
    [ "$last" = $((LINES_IN_FILE + 1)) ] || e2e_fail "read whole, yet $last lines"
    OUTCOME=whole
  fi
}

open_with_ctrl_u 0.05
[ "$OUTCOME" = stopped ] || e2e_fail "Ctrl-U at once did not stop the reading"
e2e_keys C-k q  # the part goes, unchanged: nothing asked
e2e_wait_for "Open File:"
e2e_keys Escape
e2e_keys C-k x
[ "$(e2e_wait_exit)" = "0" ] || e2e_fail "exit code"
cmp -s "$E2E_DIR/expected" "$E2E_DIR/big.txt" || e2e_fail "the stopped open changed the file"

open_with_ctrl_u 5
[ "$OUTCOME" = whole ] || e2e_fail "Ctrl-U after the reading stopped it"

# The save: all or nothing. Ctrl-U comes with the keys of the command, as when typed at once.
e2e_keys C-q r
e2e_wait_for "Line:    1 Col:    1"
e2e_type "x"
e2e_wait_for "Line:    1 Col:    2"
e2e_keys C-k s C-u
sleep 0.5
start=$SECONDS
while e2e_screen | grep -qF "Writing the file."; do
  e2e_row 1 | grep -qF "Interrupted" && e2e_fail "the save said it was interrupted"
  [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "the save did not end"
  sleep 0.1
done
sleep 0.3
e2e_row 1 | grep -qF "Interrupted" && e2e_fail "the save said it was interrupted"
e2e_type "y"
e2e_wait_for "xyline 1"
e2e_keys C-k x
e2e_wait_for "Save Changes (Y/N)?"
e2e_type "n"
[ "$(e2e_wait_exit)" = "0" ] || e2e_fail "exit code"
{ printf 'x'; cat "$E2E_DIR/expected"; } > "$E2E_DIR/expected.saved"
cmp -s "$E2E_DIR/expected.saved" "$E2E_DIR/big.txt" || e2e_fail "the save was not whole"
cmp -s "$E2E_DIR/expected" "$E2E_DIR/big.bak" || e2e_fail "the backup was not whole"
echo "PASS"
