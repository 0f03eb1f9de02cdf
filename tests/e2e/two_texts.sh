# Two texts from a real terminal: both files from the command line, ^K O shows them in two bands,
# a block marked in the upper band is copied into the lower one, and ^K X saves both (asking for
# each): the files hold exactly what was done. Then both changed again and SIGTERM: a complete
# .sav file beside each.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

printf 'Dear Ann,\nthe roses bloom.\nBob\n' > "$E2E_DIR/letter.txt"
printf 'Notes\n' > "$E2E_DIR/notes.txt"
e2e_run letter.txt notes.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "[1/2]"
e2e_expect_row 5 "Dear Ann,"

# Two bands: each has its header line, the letter above, the notes below.
e2e_keys C-k o
e2e_wait_for "[2/2] "
e2e_row 5 | grep -qF "[1/2]" || e2e_fail "row 5 should be the upper band's header: '$(e2e_row 5)'"
e2e_row 15 | grep -qF "[2/2]" || e2e_fail "row 15 should be the lower band's header: '$(e2e_row 15)'"
e2e_expect_row 6 "Dear Ann,"
e2e_expect_row 16 "Notes"

# The block: the letter's second line. F6 goes to the lower band, ^K C copies it there.
e2e_keys Down F7 F8
e2e_keys F6
e2e_wait_for "File: "
e2e_keys C-k c
e2e_expect_row 17 "the roses bloom."
e2e_expect_row 7 "the roses bloom."

# A change in the letter too, then ^K X: a question for each changed text, each answered Y.
e2e_keys F6
e2e_keys C-q r
e2e_type "My "
e2e_expect_row 6 "My Dear Ann,"
e2e_keys C-k x
e2e_wait_for "Save Changes (Y/N)?"
e2e_type y
# The second question is about the notes, shown before it is asked (row 1 names them): the first
# question's box may still be on the screen until then.
start=$SECONDS
until e2e_row 1 | grep -qF "[2/2]"; do
  [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "the notes were never shown: '$(e2e_row 1)'"
  sleep 0.1
done
e2e_wait_for "Save Changes (Y/N)?"
e2e_type y
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "yorla ended with exit code $code"
[ "$(e2e_hex "$E2E_DIR/letter.txt")" = "$(e2e_hex_of "My Dear Ann,\nthe roses bloom.\nBob\n")" ] ||
  e2e_fail "letter.txt holds $(e2e_hex "$E2E_DIR/letter.txt")"
[ "$(e2e_hex "$E2E_DIR/notes.txt")" = "$(e2e_hex_of "Notes\nthe roses bloom.\n")" ] ||
  e2e_fail "notes.txt holds $(e2e_hex "$E2E_DIR/notes.txt")"

# Both texts changed, then a terminate request: each text's unsaved changes in its own .sav.
e2e_run letter.txt notes.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "[1/2]"
e2e_type "1"
e2e_keys F6
e2e_wait_for "[2/2]"
e2e_type "2"
e2e_expect_row 5 "2Notes"
pid=$(e2e_yorla_pid)
kill -TERM "$pid"
e2e_wait_dead "$pid"
code=$(e2e_wait_exit)
[ "$code" = 143 ] || e2e_fail "SIGTERM: exit code $code, expected 143"
[ "$(e2e_hex "$E2E_DIR/letter.sav")" = "$(e2e_hex_of "1My Dear Ann,\nthe roses bloom.\nBob\n")" ] ||
  e2e_fail "letter.sav holds $(e2e_hex "$E2E_DIR/letter.sav" 2>/dev/null)"
[ "$(e2e_hex "$E2E_DIR/notes.sav")" = "$(e2e_hex_of "2Notes\nthe roses bloom.\n")" ] ||
  e2e_fail "notes.sav holds $(e2e_hex "$E2E_DIR/notes.sav" 2>/dev/null)"
echo "two texts: ok"
