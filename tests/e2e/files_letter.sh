# A new user's letter: started on a file that does not exist yet, a paragraph typed past the right
# margin, saved and quit; started again, the text is back and a second save keeps the first
# version as letter.bak; a hang-up with unsaved changes leaves them in letter.sav.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

start_on_letter() {
  e2e_shell_command "clear"
  e2e_run --dos letter.txt
  e2e_wait_for "Press any key"
  e2e_keys Enter
}

# First run: a new file.
start_on_letter
e2e_wait_for "File is new. Continue (Y/N): "
e2e_type y
e2e_wait_gone "File is new"
e2e_type "Dear Ann, thank you for the letter and the photographs of the garden. The roses look wonderful this year, and the old apple tree is still full of fruit."
e2e_keys Enter
e2e_type "Yours, Bob"
e2e_wait_for "Yours, Bob"
e2e_keys C-k s
e2e_wait_for "Line:    4 Col:   11"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the first run ended with exit code $code"

first="Dear Ann, thank you for the letter and the photographs of the garden. The\t\n"
first+="roses look wonderful this year, and the old apple tree is still full of\t\n"
first+="fruit.\r\nYours, Bob\x1a\x1a"
[ "$(e2e_hex "$E2E_DIR/letter.txt")" = "$(e2e_hex_of "$first")" ] ||
  e2e_fail "letter.txt holds $(e2e_hex "$E2E_DIR/letter.txt")"
[ ! -e "$E2E_DIR/letter.bak" ] || e2e_fail "a backup of a file that was new"

# Second run: the text is back; a changed save keeps the first version as the backup.
start_on_letter
e2e_wait_for "Dear Ann, thank you for the letter and the photographs of the garden. The"
e2e_wait_for "Yours, Bob"
e2e_type "P"
e2e_wait_for "PDear Ann"
e2e_keys C-k s
e2e_wait_gone "Writing the file"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the second run ended with exit code $code"
[ "$(e2e_hex "$E2E_DIR/letter.bak")" = "$(e2e_hex_of "$first")" ] ||
  e2e_fail "letter.bak holds $(e2e_hex "$E2E_DIR/letter.bak")"
[ "$(e2e_hex "$E2E_DIR/letter.txt")" = "$(e2e_hex_of "P$first")" ] ||
  e2e_fail "letter.txt after the second save holds $(e2e_hex "$E2E_DIR/letter.txt")"

# Third run: unsaved changes when the terminal hangs up.
start_on_letter
e2e_wait_for "PDear Ann"
e2e_keys Home
e2e_type "Unsaved. "
e2e_wait_for "Unsaved. PDear Ann"
pid=$(e2e_yorla_pid)
kill -HUP "$pid"
e2e_wait_dead "$pid"
code=$(e2e_wait_exit)
[ "$code" = 129 ] || e2e_fail "the hang-up ended with exit code $code"
[ "$(e2e_hex "$E2E_DIR/letter.sav")" = "$(e2e_hex_of "Unsaved. P$first")" ] ||
  e2e_fail "letter.sav holds $(e2e_hex "$E2E_DIR/letter.sav" 2>/dev/null)"
[ "$(e2e_hex "$E2E_DIR/letter.txt")" = "$(e2e_hex_of "P$first")" ] || e2e_fail "letter.txt changed"
e2e_wait_for "written to $E2E_DIR/letter.sav"
echo "PASS"
