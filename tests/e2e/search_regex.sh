# Regular expressions in a real terminal, as a user would: ^Q A with the option R swaps the two
# words around "и" in every line, the "и" of the pattern and of the replacement typed in the
# Russian layout F12 switches on; ^K S saves the UTF-8 text, checked byte for byte.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell
printf 'кот и пёс\nчай и сахар\nsalt и pepper\nи только\n' > "$E2E_DIR/text.txt"
e2e_run text.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "salt и pepper"

e2e_keys C-q a
e2e_wait_for "Find:"
e2e_type '(\w+) '
e2e_keys F12
e2e_type 'b'  # и
e2e_keys F12
e2e_type ' (\w+)'
e2e_wait_for '(\w+) и (\w+)'
e2e_keys Enter
e2e_wait_for "Replace:"
e2e_type '\2 '
e2e_keys F12
e2e_type 'b'
e2e_keys F12
e2e_type ' \1'
e2e_wait_for '\2 и \1'
e2e_keys Enter
e2e_wait_for "Options:"
e2e_type "rgn"
e2e_keys Enter
e2e_wait_for "pepper и salt"  # the last match's line, on the window's first row
e2e_keys C-q r
e2e_expect_row 5 "пёс и кот"
e2e_expect_row 6 "сахар и чай"
e2e_expect_row 7 "pepper и salt"
e2e_expect_row 8 "и только"

e2e_keys C-k s
e2e_wait_gone "Writing the file"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "yorla ended with exit code $code"
want=$(printf 'пёс и кот\nсахар и чай\npepper и salt\nи только\n' | od -An -tx1 | tr -d ' \n')
got=$(od -An -tx1 "$E2E_DIR/text.txt" | tr -d ' \n')
[ "$got" = "$want" ] || e2e_fail "text.txt holds $(cat -A "$E2E_DIR/text.txt")"
echo "search with regular expressions: ok"
