# A binary file printed by mistake through a CUPS queue: the conversion runs in the background
# (keys show at once), and a job of more than 300 sheets asks before it goes on. N drops it:
# nothing printed, nothing kept. Y prints it whole (here the queue refuses it, so the printer
# fault shows and the whole PDF is kept).
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 0; }
command -v pdfinfo >/dev/null || { echo "SKIP: pdfinfo (poppler-utils) is not installed"; exit 0; }

# 200 KiB of random bytes (the same every run), without ESC, so that no printer command reads a
# long stretch of it as one picture: some 800 form feeds, 800 sheets.
python3 - "$E2E_DIR/binary.dat" <<'PY'
import random, sys
random.seed(31)
data = bytes(random.getrandbits(8) for _ in range(200 * 1024)).replace(b"\x1b", b"\x1c")
open(sys.argv[1], "wb").write(data)
PY
printf 'Hello\r\n\x1a\x1a' > "$E2E_DIR/letter.txt"
question="The job has more than 300 sheets. Print them all (Y/N)?"

e2e_shell
e2e_shell_command "export CUPS_SERVER=127.0.0.1:1"  # nothing listens there: CUPS refuses
e2e_run --printer=cups:nowhere letter.txt
e2e_wait_for "Yorla"
e2e_keys Space  # the title box
e2e_wait_for "Hello"

print_binary() {
  e2e_keys Escape
  e2e_wait_for "ESC to exit menu"
  e2e_type f
  e2e_wait_for "Print"
  e2e_type p
  e2e_wait_for "Enter filename to print:"
  e2e_type binary.dat
  e2e_keys Enter
  e2e_wait_gone "Enter filename to print:"
  e2e_keys Escape
  e2e_wait_gone "Rename"
  e2e_keys Escape
  e2e_wait_for "ESC for pulldown menu"
}

print_binary
e2e_type "One "
e2e_wait_for "One Hello" 2
e2e_wait_for "$question" 30
e2e_type n
e2e_wait_gone "$question"
sleep 1
! e2e_screen | grep -qF "Printer not ready" || e2e_fail "a dropped job showed the printer fault"
ls "$E2E_DIR"/*.pdf >/dev/null 2>&1 && e2e_fail "a dropped job was kept: $(ls "$E2E_DIR")"

print_binary
e2e_wait_for "$question" 30
e2e_type y
e2e_wait_gone "$question"
# Hundreds of sheets are drawn now, in the background: typing goes on meanwhile.
e2e_keys End
e2e_type " two"
e2e_wait_for "One Hello two" 2
[ ! -e "$E2E_DIR/binary.pdf" ] || e2e_fail "the keys showed only after the conversion"
e2e_wait_for "Printer not ready or out of paper" 120
pages=$(pdfinfo "$E2E_DIR/binary.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
[ -n "$pages" ] && [ "$pages" -gt 300 ] || e2e_fail "binary.pdf has '$pages' pages"
e2e_keys Escape
e2e_wait_gone "Printer not ready"
e2e_keys C-k x
e2e_wait_for "Save Changes (Y/N)?"
e2e_type n
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "yorla ended with exit code $code"
echo "PASS"
