# The line limit in a real terminal: a character and a Tab typed into a line of 32,750
# characters are refused with the line-too-long message, and the saved file holds that line as
# it was; a file with a longer line, opened, names the line by its number, belongs to no file
# and is left as it was.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

full=$(head -c 32750 /dev/zero | tr '\0' f)
printf '%s\r\nnext\r\n' "$full" >"$E2E_DIR/full.txt"
printf '%s\r\nnext\r\n' "$full" >"$E2E_DIR/expected.txt"

e2e_run full.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "next"
for key in x Tab; do
  if [ "$key" = x ]; then e2e_type x; else e2e_keys Tab; fi
  e2e_wait_for "Out of memory or line too long"
  e2e_keys Escape
  e2e_wait_gone "Out of memory or line too long"
done
e2e_keys C-k s
e2e_wait_gone "Writing the file"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the first run ended with exit code $code"
cmp -s "$E2E_DIR/full.txt" "$E2E_DIR/expected.txt" || e2e_fail "full.txt is not the line as it was"

printf 'one\r\n%sw\r\nthree' "$full" >"$E2E_DIR/long.txt"
cp "$E2E_DIR/long.txt" "$E2E_DIR/long.orig"
e2e_shell_command "clear"
e2e_run long.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "Line too long to read, line 2 - Press ESC"
e2e_keys Escape
e2e_wait_for "<None>"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the second run ended with exit code $code"
cmp -s "$E2E_DIR/long.txt" "$E2E_DIR/long.orig" || e2e_fail "long.txt was changed"
