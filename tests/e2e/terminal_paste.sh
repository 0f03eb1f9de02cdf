# A bracketed paste in a real terminal: 200 lines with indented ones, a 150-character URL and
# Russian text arrive byte for byte (auto indent and word wrap on as they start), and the
# terminal is asked for bracketed paste only while the editor has it.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

url="https://example.org/archive/2026/12/22/a-rather-long-path/to/a/document/that/nobody/types"
url+="/by/hand/index.html?section=seven&page=42042&q=paste-buffer-p"
[ "${#url}" = 150 ] || e2e_fail "the URL has ${#url} characters"

# The paste (UTF-8, LF ends) and the file it must become (the editor's codes, CR LF ends).
: > "$E2E_DIR/paste.txt"
: > "$E2E_DIR/want.txt"
for i in $(seq 1 200); do
  case $((i % 5)) in
    0) line="    indented line $i" ; want="$line" ;;
    1) line="        deeper, $i: if (x) { y(); }" ; want="$line" ;;
    2) line="$url" ; want="$line" ;;
    3) line="Привет мир $i" ; want="$(printf '\220\342\252\243\246\344 \256\252\342') $i" ;;
    4) line="plain line $i with words enough to pass the right margin of the editor's window" ;
       want="$line" ;;
  esac
  [ "$i" = 1 ] || { printf '\n' >> "$E2E_DIR/paste.txt"; printf '\r\n' >> "$E2E_DIR/want.txt"; }
  printf '%s' "$line" >> "$E2E_DIR/paste.txt"
  printf '%s' "$want" >> "$E2E_DIR/want.txt"
done
printf '\032\032' >> "$E2E_DIR/want.txt"

tmux -L "$E2E_SOCKET" pipe-pane -t e2e -o "cat >> '$E2E_DIR/output.bin'"
e2e_shell_command "clear"
e2e_run --dos letter.txt
e2e_wait_for "Yorla"
e2e_keys Enter
e2e_wait_for "File is new"
e2e_keys y
e2e_wait_gone "File is new"
tmux -L "$E2E_SOCKET" load-buffer "$E2E_DIR/paste.txt"
tmux -L "$E2E_SOCKET" paste-buffer -p -t e2e
e2e_wait_for "Line:  200"
e2e_keys C-k s
e2e_wait_gone "Writing the file"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "ended with exit code $code"
cmp "$E2E_DIR/letter.txt" "$E2E_DIR/want.txt" ||
  e2e_fail "letter.txt is not the paste: $(cmp "$E2E_DIR/letter.txt" "$E2E_DIR/want.txt" 2>&1)"
grep -q $'\e\[?2004h' "$E2E_DIR/output.bin" || e2e_fail "bracketed paste was never asked for"
grep -q $'\e\[?2004l' "$E2E_DIR/output.bin" || e2e_fail "bracketed paste was left on"
echo "PASS"
