# A printer that stays busy never freezes the keyboard: the printer is a pipe whose reader
# takes nothing for a few seconds, so the pipe fills and the printer shows busy; the editor
# keeps taking keys meanwhile, and once the reader drains the pipe the whole stream arrives.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

awk -v job="$E2E_DIR/job.txt" -v expected="$E2E_DIR/expected.prn" 'BEGIN {
  for (n = 1; n <= 20000; n++) {
    line = sprintf("Line %05d of the file printed on a slow printer", n)
    printf "%s%s", (n > 1 ? "\r\n" : ""), line > job
    printf "%s%s", (n > 1 ? "\n" : ""), line > expected
  }
  printf "\032\032" > job
  printf "\n\f" > expected
}'
printf 'Hello\r\n\x1a\x1a' > "$E2E_DIR/letter.txt"
mkfifo "$E2E_DIR/printer"
# The printer: it takes nothing until $E2E_DIR/go appears, then everything.
( while [ ! -e "$E2E_DIR/go" ]; do sleep 0.1; done; cat > "$E2E_DIR/out.prn" ) < "$E2E_DIR/printer" &
reader=$!
trap 'kill "$reader" 2>/dev/null; e2e_cleanup' EXIT

e2e_run --printer=printer letter.txt
e2e_wait_for "Yorla"
e2e_keys Space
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
e2e_keys Escape
e2e_wait_gone "Rename"
e2e_keys Escape
e2e_wait_for "ESC for pulldown menu"

# The pipe is full and the printer busy: typing goes on.
sleep 1
for word in "Typed " "while " "the " "printer " "is " "busy. "; do e2e_type "$word"; done
e2e_wait_for "Typed while the printer is busy. Hello"
e2e_keys End
e2e_type "!"
e2e_wait_for "Hello!"
[ ! -s "$E2E_DIR/out.prn" ] || e2e_fail "the printer took bytes before it was let"

touch "$E2E_DIR/go"
want=$(stat -c %s "$E2E_DIR/expected.prn")
start=$SECONDS
while [ "$(stat -c %s "$E2E_DIR/out.prn" 2>/dev/null || echo 0)" -lt "$want" ]; do
  [ $((SECONDS - start)) -lt 120 ] ||
    e2e_fail "the printer has $(stat -c %s "$E2E_DIR/out.prn") of $want bytes"
  sleep 0.2
done
e2e_keys C-k x
e2e_wait_for "Save Changes (Y/N)?"
e2e_type n
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "yorla ended with exit code $code"
wait "$reader"
cmp "$E2E_DIR/expected.prn" "$E2E_DIR/out.prn" >&2 || e2e_fail "the printer got another stream"
echo "PASS"
