# Find, replace and find next in a real terminal: ^Q F finds a word and ^L the next one; ^Q A
# replaces with each match asked about (Y, N, Y), ^L repeats that replace; ^K S saves the text.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell
printf 'alpha cat one\r\nbeta dog\r\ngamma cat two\r\ndelta cat three\r\nthe end' > "$E2E_DIR/text.txt"
e2e_run text.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "delta cat three"

# The hardware cursor is at screen column $1, row $2 (1-based).
expect_cursor() {
  local want="$1,$2" got start=$SECONDS
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    got=$(tmux -L "$E2E_SOCKET" display-message -p -t e2e '#{cursor_x},#{cursor_y}')
    got="$(( ${got%,*} + 1 )),$(( ${got#*,} + 1 ))"
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  e2e_fail "the cursor should be at $want, is at $got"
}
# Answers the question about the match shown on row 5.
answer() {
  e2e_expect_row 5 "$1"
  e2e_wait_for "Replace (Y/N)"
  e2e_type "$2"
}

# Find: the cursor stands after the match, the match's line on the window's first row.
e2e_keys C-q f
e2e_wait_for "Find:"
e2e_type "cat"
e2e_keys Enter
e2e_wait_for "Options:"
e2e_keys Enter
e2e_wait_gone "Options:"
e2e_expect_row 5 "alpha cat one"
expect_cursor 10 5
e2e_keys C-l
e2e_expect_row 5 "gamma cat two"
expect_cursor 10 5

# Replace through the whole text, asked at each match.
e2e_keys C-q a
e2e_wait_for "Find: cat"
e2e_keys Enter
e2e_wait_for "Replace:"
e2e_type "dog"
e2e_keys Enter
e2e_wait_for "Options:"
e2e_type "g"
e2e_keys Enter
answer "alpha cat one" y
answer "gamma cat two" n
answer "delta cat three" y
e2e_wait_gone "Replace (Y/N)"
e2e_keys C-q r
e2e_expect_row 5 "alpha dog one"
e2e_expect_row 7 "gamma cat two"
e2e_expect_row 8 "delta dog three"

# ^L repeats the replace with its options: from the top again, the one cat left.
e2e_keys C-l
answer "gamma cat two" y
e2e_wait_gone "Replace (Y/N)"
e2e_keys C-q r
e2e_expect_row 7 "gamma dog two"

e2e_keys C-k s
e2e_wait_gone "Writing the file"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "yorla ended with exit code $code"
want=$(printf 'alpha dog one\r\nbeta dog\r\ngamma dog two\r\ndelta dog three\r\nthe end')
grep -qF "gamma dog two" "$E2E_DIR/text.txt" || e2e_fail "text.txt holds $(cat -A "$E2E_DIR/text.txt")"
[ "$(head -c ${#want} "$E2E_DIR/text.txt")" = "$want" ] ||
  e2e_fail "text.txt holds $(cat -A "$E2E_DIR/text.txt")"
echo "search and replace: ok"
