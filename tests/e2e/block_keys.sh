# The block from a real terminal: F7 and F8 mark it, its lines show in inverse video, ^K C, ^K V
# and ^K Y copy, move and delete it, ^K H hides it, and ^K W writes exactly its lines.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

# Text rows 5 .. 4+n, each "I" when its first cell has the light grey background of the block's
# inverse video, else "-". tmux writes a colour only where it changes, so the background in force
# is followed from the top of the screen.
inverse_rows() {
  tmux -L "$E2E_SOCKET" capture-pane -p -e -t e2e | awk -v last=$((4 + $1)) '
    # Follows the background through the SGR parameters of one sequence.
    function sgr(params,   p, n, i, v) {
      n = split(params, p, ";")
      if (n == 0) { n = 1; p[1] = 0 }
      for (i = 1; i <= n; i++) {
        v = p[i] + 0
        if (v == 0 || v == 49) bg = 0
        else if (v >= 40 && v <= 47) bg = v - 40
        else if (v >= 100 && v <= 107) bg = v - 92
        else if ((v == 48 || v == 38) && p[i + 1] == 5) { if (v == 48) bg = p[i + 2] + 0; i += 2 }
      }
    }
    {
      line = $0
      while (match(line, /^\033\[[0-9;]*m/)) {  # the colours of the row'"'"'s first cell
        sgr(substr(line, 3, RLENGTH - 3))
        line = substr(line, RLENGTH + 1)
      }
      if (NR >= 5 && NR <= last) out = out (bg == 7 ? "I" : "-")
      while (match(line, /\033\[[0-9;]*m/)) {  # in force from the next row on
        sgr(substr(line, RSTART + 2, RLENGTH - 3))
        line = substr(line, RSTART + RLENGTH)
      }
    }
    END { print out }'
}

expect_inverse() {
  local want=$1 start=$SECONDS got
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    got=$(inverse_rows "${#want}")
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  e2e_fail "inverse rows should be $want, are $got"
}

e2e_run --dos notes.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "File is new. Continue (Y/N): "
e2e_type y
e2e_wait_gone "File is new"
for w in one two three four five; do
  e2e_type "$w"
  e2e_keys Enter
done
e2e_type "six"
e2e_expect_row 10 "six"
expect_inverse "------"

# F7 on "two", F8 on "four": three lines in inverse video.
e2e_keys C-q r Down F7 Down Down F8
expect_inverse "-III--"

# ^K W writes exactly the block's lines, under the name asked for.
e2e_keys C-k w
e2e_wait_for "Filename:"
e2e_type "block.txt"
e2e_keys Enter
e2e_wait_gone "Filename:"
[ "$(e2e_hex "$E2E_DIR/block.txt")" = "$(e2e_hex_of "two\r\nthree\r\nfour\x1a\x1a")" ] ||
  e2e_fail "block.txt holds $(e2e_hex "$E2E_DIR/block.txt")"

# ^K C below "six": the copy is plain text, the block stays on its lines.
e2e_keys C-q c C-k c
e2e_expect_row 11 "two"
e2e_expect_row 13 "four"
expect_inverse "-III-----"

# ^K V below the copy at the end of the text.
e2e_keys C-q c C-k v
e2e_expect_row 8 "two"
e2e_expect_row 11 "two"
e2e_expect_row 13 "four"
expect_inverse "------III"

# ^K H hides it, and ^K W then refuses: no block is marked.
e2e_keys C-k h
expect_inverse "---------"
e2e_keys C-k w
e2e_wait_for "No block marked - Press ESC"
e2e_keys Escape
e2e_wait_gone "Press ESC"
e2e_keys C-k h
expect_inverse "------III"

# ^K Y deletes it.
e2e_keys C-k y
e2e_wait_for "Line:    6 Col:    5"
[ -z "$(e2e_row 11)" ] || e2e_fail "row 11 still shows '$(e2e_row 11)'"
expect_inverse "---------"
e2e_keys C-k s
e2e_wait_gone "Writing the file"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "yorla ended with exit code $code"
[ "$(e2e_hex "$E2E_DIR/notes.txt")" = "$(e2e_hex_of "one\r\nfive\r\nsix\r\ntwo\r\nthree\r\nfour\x1a\x1a")" ] ||
  e2e_fail "notes.txt holds $(e2e_hex "$E2E_DIR/notes.txt")"
echo "block keys: ok"
