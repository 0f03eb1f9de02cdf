# Printing in the background: File: Print sends a long file to --printer=FILE while text is
# typed; the printer file then holds exactly the expected ESC/P stream (each line's CR never
# sent, its LF heading the next line, the bold markers translated, LF FF at the end) and the
# typed text is saved unharmed.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

# The printed file: many lines, one with a bold word, written as the editor writes its files.
awk -v job="$E2E_DIR/job.txt" -v expected="$E2E_DIR/expected.prn" 'BEGIN {
  for (n = 1; n <= 100000; n++) {
    line = sprintf("Line %06d of the file printed in the background", n)
    printed = line
    if (n == 3) { line = "A \002bold\002 word"; printed = "A \033Ebold\033F word" }
    printf "%s%s", (n > 1 ? "\r\n" : ""), line > job
    printf "%s%s", (n > 1 ? "\n" : ""), printed > expected
  }
  printf "\032\032" > job
  printf "\n\f" > expected
}'
printf 'Hello\r\n\x1a\x1a' > "$E2E_DIR/letter.txt"

e2e_run --printer=out.prn letter.txt
e2e_wait_for "Yorla"
e2e_keys Space  # the title box
e2e_wait_for "Hello"

e2e_keys Escape
e2e_wait_for "ESC to exit menu"
e2e_type f
e2e_wait_for "Print"
e2e_type p
e2e_wait_for "Enter filename to print:"
e2e_type job.txt
e2e_keys Enter
e2e_wait_gone "Enter filename to print:"
e2e_keys Escape  # the drop-down closes
e2e_wait_gone "Rename"
e2e_keys Escape  # and the menu
e2e_wait_for "ESC for pulldown menu"

typed="Typed while the printer works. "
e2e_type "$typed"
e2e_wait_for "${typed}Hello"
size_after_typing=$(stat -c %s "$E2E_DIR/out.prn" 2>/dev/null || echo 0)
want=$(stat -c %s "$E2E_DIR/expected.prn")
# The keys were taken while the job ran (about 5 MB: seconds of printing).
[ "$size_after_typing" -lt "$want" ] ||
  e2e_fail "the typing showed only after the job had ended ($size_after_typing bytes printed)"

# The job runs to its end.
start=$SECONDS
while [ "$(stat -c %s "$E2E_DIR/out.prn" 2>/dev/null || echo 0)" -lt "$want" ]; do
  [ $((SECONDS - start)) -lt 120 ] || e2e_fail "the printer file has $(stat -c %s "$E2E_DIR/out.prn") of $want bytes"
  sleep 0.2
done
sleep 0.5  # nothing more may follow
cmp "$E2E_DIR/expected.prn" "$E2E_DIR/out.prn" >&2 || e2e_fail "the printer file differs from the expected stream"

e2e_keys C-k s
e2e_wait_gone "Writing the file"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "yorla ended with exit code $code"
[ "$(e2e_hex "$E2E_DIR/letter.txt")" = "$(printf '%sHello\r\n\x1a\x1a' "$typed" | od -An -v -tx1 | tr -d ' \n')" ] ||
  e2e_fail "letter.txt holds $(e2e_hex "$E2E_DIR/letter.txt")"
echo "PASS"
