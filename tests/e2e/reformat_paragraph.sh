# A paragraph typed with word wrap off (one line too long for the screen, one too short, two
# blanks and an indent), reflowed with ^B between the margins 1 and 75: the screen shows the new
# lines, the cursor stands on the blank line after the paragraph, and the saved file holds
# exactly those lines, the first ending in the word-wrap mark so the paragraph stays one.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

# Waits until screen row $1 is $2 (trailing blanks aside).
expect_row() {
  local n=$1 want=$2 start=$SECONDS
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    [ "$(e2e_row "$n" | sed 's/ *$//')" = "$want" ] && return 0
    sleep 0.1
  done
  e2e_fail "row $n should be '$want', is '$(e2e_row "$n")'"
}

e2e_run --dos para.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "File is new. Continue (Y/N): "
e2e_type y
e2e_wait_gone "File is new"
e2e_wait_for "║ WW ║"  # the status box, not a WW in the temporary directory's alias
e2e_keys C-o w
e2e_wait_gone "║ WW ║"
e2e_keys C-q i  # auto indent off: lines start where they are typed

e2e_type "  The editor keeps  a paragraph"
e2e_keys Enter
e2e_type "together:"
e2e_keys Enter
e2e_type "lines of any length are joined and broken again at the right margin, one blank"
e2e_keys Enter
e2e_type "between words."
e2e_keys Enter Enter
e2e_type "End."
expect_row 6 "together:"
expect_row 9 ""
expect_row 10 "End."

e2e_keys C-q r
e2e_wait_for "Line:    1 Col:    1"
e2e_keys C-b
line1="The editor keeps a paragraph together: lines of any length are joined and"
line2="broken again at the right margin, one blank between words."
expect_row 5 "$line1"
expect_row 6 "$line2"
expect_row 7 ""
expect_row 8 "End."
expect_row 9 ""
e2e_wait_for "Line:    3 Col:    1"

e2e_keys C-k s
e2e_wait_gone "Writing the file"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "yorla ended with exit code $code"
want="$line1\t\n$line2\r\n\r\nEnd.\x1a\x1a"
[ "$(e2e_hex "$E2E_DIR/para.txt")" = "$(e2e_hex_of "$want")" ] ||
  e2e_fail "para.txt holds $(e2e_hex "$E2E_DIR/para.txt")"
echo "reformat paragraph: ok"
