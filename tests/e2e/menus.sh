# The menus as a new user finds them: ESC and F10 open the bar, the arrows and the selection
# letters move and choose, Enter runs an item (File: Save writes the file), ESC leaves, and the
# screen is as it was.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

printf 'Dear Ann,\r\nthe roses are out.\r\n' > "$E2E_DIR/letter.txt"
e2e_run letter.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "the roses are out."
e2e_wait_for "ESC for pulldown menu"
before=$(e2e_screen)

# ESC: the bar; Enter opens File, Right moves on to Block; ESC twice leaves.
e2e_keys Escape
e2e_wait_for "ESC to exit menu"
e2e_keys Enter
e2e_wait_for "║save As    ║"
e2e_wait_for "║Logged dir ║"
e2e_keys Right
e2e_wait_for "║Hide/show   ║"
e2e_wait_gone "save As"
e2e_keys Escape
e2e_wait_gone "Hide/show"
e2e_keys Escape
e2e_wait_screen "$before"

# F10 and letters: File, then Save chosen with the arrows and Enter.
e2e_type "Hi "
e2e_wait_for "Hi Dear Ann,"
e2e_keys F10
e2e_wait_for "ESC to exit menu"
e2e_type "f"
e2e_wait_for "║Open       ║"
e2e_keys Down
e2e_keys Down
e2e_keys Enter
e2e_wait_for "ESC for pulldown menu"
e2e_wait_gone "save As"
[ "$(e2e_hex "$E2E_DIR/letter.txt")" = "$(e2e_hex_of 'Hi Dear Ann,\r\nthe roses are out.\r\n')" ] ||
  e2e_fail "letter.txt holds $(e2e_hex "$E2E_DIR/letter.txt")"
[ "$(e2e_hex "$E2E_DIR/letter.bak")" = "$(e2e_hex_of 'Dear Ann,\r\nthe roses are out.\r\n')" ] ||
  e2e_fail "letter.bak holds $(e2e_hex "$E2E_DIR/letter.bak")"

# Layout: B types the bold marker where the cursor was.
e2e_keys Escape
e2e_wait_for "ESC to exit menu"
e2e_type "l"
e2e_wait_for "Reformat paragraph"
e2e_type "b"
e2e_wait_gone "Reformat paragraph"
e2e_wait_for "Hi ☻Dear Ann,"

# File: Quit asks about the unsaved marker; N leaves without saving.
e2e_keys F10
e2e_wait_for "ESC to exit menu"
e2e_type "fq"
e2e_wait_for "Save Changes (Y/N)?"
e2e_type "n"
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the editor ended with exit code $code"
[ "$(e2e_hex "$E2E_DIR/letter.txt")" = "$(e2e_hex_of 'Hi Dear Ann,\r\nthe roses are out.\r\n')" ] ||
  e2e_fail "letter.txt changed after quitting without saving"
echo "PASS"
