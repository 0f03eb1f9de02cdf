# A text of a million lines in a real terminal: ^Q C shows its end with the line number apart
# from the column in the status box, a letter typed there appears, and ^Q R comes back to line 1.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
awk 'BEGIN { for (i = 1; i <= 1000000; i++) printf "line %d\r\n", i }' > "$E2E_DIR/big.txt"
printf '\x1a\x1a' >> "$E2E_DIR/big.txt"  # the own form's end marks
e2e_shell
e2e_run big.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "line 1"
e2e_wait_for "Line:    1 Col:    1"

e2e_keys C-q c
e2e_wait_for "line 1000000"
e2e_wait_for "Line:1000001 Col:    1"
e2e_keys Up End
e2e_type "#"
e2e_wait_for "line 1000000#"
e2e_wait_for "Line:1000000 Col:   14"

e2e_keys C-q r
e2e_wait_for "Line:    1 Col:    1"
[ "$(e2e_row 5)" = "line 1" ] || e2e_fail "row 5 should show line 1, is '$(e2e_row 5)'"
echo "big text: ok"
