# Printing into a file of printer bytes, as the README shows it: File: Print of a two-page letter
# goes to lpt1.prn in the start directory (--printer=lpt1.prn); after quitting, yorla-render (installed beside yorla) turns
# it into a PDF of two pages and two PNG pages.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
render="$(dirname "$E2E_YORLA")/yorla-render"
[ -x "$render" ] || e2e_fail "no yorla-render beside $E2E_YORLA"
command -v pdfinfo >/dev/null || { echo "SKIP: pdfinfo (poppler-utils) is not installed"; exit 0; }
e2e_shell

# A bold word on page 1, a new page marker (code 23), page 2; the editor's own file form.
printf 'Dear Ann,\r\nthe \002parcel\002 came.\r\n\027Page two.\r\n\x1a\x1a' > "$E2E_DIR/letter.txt"

e2e_run --printer=lpt1.prn letter.txt
e2e_wait_for "Yorla"
e2e_keys Space  # the title box
e2e_wait_for "Dear Ann"
e2e_keys Escape
e2e_wait_for "ESC to exit menu"
e2e_type f
e2e_wait_for "Print"
e2e_type p
e2e_wait_for "Enter filename to print:"
e2e_keys Enter  # the default: the file being edited
e2e_wait_gone "Enter filename to print:"

# The job ends with the LF and FF of the end marks.
start=$SECONDS
until [ "$(tail -c 2 "$E2E_DIR/lpt1.prn" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = "0a0c" ]; do
  [ $((SECONDS - start)) -lt 20 ] || e2e_fail "lpt1.prn did not get its last page"
  sleep 0.2
done
e2e_keys Escape
e2e_wait_gone "Rename"
e2e_keys Escape
e2e_wait_for "ESC for pulldown menu"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "yorla ended with exit code $code"

tmux -L "$E2E_SOCKET" send-keys -t e2e -l "clear; '$render' --png pages lpt1.prn letter.pdf; echo RENDERED=\$?"
e2e_keys Enter
e2e_wait_for "RENDERED="
e2e_wait_for "RENDERED=0"
pages=$(pdfinfo "$E2E_DIR/letter.pdf" | awk '/^Pages:/ { print $2 }')
[ "$pages" = 2 ] || e2e_fail "letter.pdf has '$pages' pages"
[ -s "$E2E_DIR/pages/page-001.png" ] && [ -s "$E2E_DIR/pages/page-002.png" ] ||
  e2e_fail "the PNG pages are missing: $(ls "$E2E_DIR/pages")"
[ ! -e "$E2E_DIR/pages/page-003.png" ] || e2e_fail "a third PNG page"
echo "PASS"
