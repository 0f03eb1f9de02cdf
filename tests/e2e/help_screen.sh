# The help on a real terminal, as a user meets it: the first screen names F1; F1 shows the keys,
# PgDn and ^C page on, PgUp back; ESC brings the text back exactly, and typing goes on where it
# was; the file saved holds what was typed. Then, on a taller terminal, the help uses its rows;
# on one of 24 rows its head stays in view.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

e2e_run notes.txt
e2e_wait_for "F1 help: all the keys"
e2e_keys Enter
e2e_wait_for "File is new. Continue (Y/N): "
e2e_type y
e2e_wait_gone "File is new"
e2e_type "Dear Ann,"
e2e_keys Enter
e2e_type "thanks"
e2e_wait_for "Line:    2 Col:    7"
before=$(e2e_screen)

e2e_keys F1
e2e_wait_for "PgDn, ^C: next page"
e2e_wait_for "page 1 of"
e2e_wait_for "ESC, F10          the menus: every command is there"
e2e_wait_for "^S, Left          one character left"
e2e_expect_row 1 " Help   PgDn, ^C: next page"
e2e_expect_row 25 " ^K B is Ctrl-K, then B"
e2e_keys PgDn
e2e_wait_for "page 2 of"
e2e_wait_gone "one character left"
e2e_keys C-c
e2e_wait_for "page 3 of"
e2e_keys PgUp
e2e_wait_for "page 2 of"
for i in 1 2 3 4 5 6; do e2e_keys PgDn; done
e2e_wait_for "redo the change undone last"
e2e_keys Escape
e2e_wait_gone "PgDn, ^C: next page"
e2e_wait_for "Line:    2 Col:    7"
[ "$(e2e_screen)" = "$before" ] || e2e_fail "the screen did not come back as it was: $(e2e_screen)"

e2e_type " for the letter."
e2e_wait_for "thanks for the letter."
e2e_keys C-k s
e2e_wait_gone "Writing the file"

# Taller: the help's pages take the terminal's rows, its foot on the last one.
e2e_resize 80 40
e2e_wait_for "Line:    2 Col:   23"
sleep 0.3
e2e_keys F1
e2e_wait_for "PgDn, ^C: next page"
e2e_expect_row 40 " ^K B is Ctrl-K, then B"
e2e_keys F1
e2e_wait_gone "PgDn, ^C: next page"

# A terminal of 24 rows shows 24 of the screen's 25: the head, which says how to page and leave,
# stays in view while the pages change.
e2e_resize 80 24
sleep 0.5
e2e_keys F1
e2e_expect_row 1 " Help   PgDn, ^C: next page"
e2e_keys PgDn
e2e_wait_for "page 2 of"
e2e_expect_row 1 " Help   PgDn, ^C: next page"
e2e_keys Escape
e2e_wait_gone "PgDn, ^C: next page"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the program ended with exit code $code"
want="Dear Ann,\nthanks for the letter.\n"
[ "$(e2e_hex "$E2E_DIR/notes.txt")" = "$(e2e_hex_of "$want")" ] ||
  e2e_fail "notes.txt holds $(e2e_hex "$E2E_DIR/notes.txt")"
echo "help screen: ok"
