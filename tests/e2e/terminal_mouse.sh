# The mouse in a real terminal, as a user uses it: the terminal is asked for SGR mouse reports,
# a click puts the cursor on the cell clicked, the wheel scrolls the text, a click on a menu
# title opens its drop-down and a click on an item runs it (File, Quit); the reports are off
# again once the editor has ended. With YORLA_MOUSE=0 they are never asked for.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

for i in $(seq 1 60); do echo "line $i of the text"; done > "$E2E_DIR/lines.txt"

# The bytes of a report, as tmux's send-keys -H takes them.
report() { printf '%s' "$1" | od -An -v -tx1; }
mouse() { tmux -L "$E2E_SOCKET" send-keys -t e2e -H $(report "$1"); }
click() { mouse $'\e[<0;'"$1;$2"'M'$'\e[<0;'"$1;$2"'m'; }

tmux -L "$E2E_SOCKET" pipe-pane -t e2e -o "cat >> '$E2E_DIR/output.bin'"
e2e_shell_command "clear"
e2e_run lines.txt
e2e_wait_for "1.05"
e2e_keys Space
e2e_wait_for "line 15 of the text"
grep -q $'\e\[?1006h' "$E2E_DIR/output.bin" || e2e_fail "SGR mouse reports were never asked for"
grep -q $'\e\[?1002h' "$E2E_DIR/output.bin" || e2e_fail "drag reports were never asked for"

click 12 8  # line 4, column 12
e2e_wait_for "Line:    4 Col:   12"
e2e_type "X"
e2e_wait_for "line 4 of tXhe text"

mouse $'\e[<65;30;10M'  # one notch towards the user: three lines
e2e_expect_row 5 "line 4 of tXhe"
e2e_wait_for "Line:    4"
mouse $'\e[<65;30;10M\e[<65;30;10M'
e2e_expect_row 5 "line 10 of"
e2e_wait_for "Line:   10"
mouse $'\e[<64;30;10M'
e2e_expect_row 5 "line 7 of"

# A drag from line 8 to line 11 marks them; ^K Y deletes them.
mouse $'\e[<0;1;6M\e[<32;1;7M\e[<32;1;8M\e[<32;1;9M\e[<0;1;9m'
e2e_wait_for "Line:   11"
e2e_keys C-k y
e2e_expect_row 6 "line 12 of"

# The menu: a click on File, then on Quit, which asks about the changed text; N leaves it.
click 3 3
e2e_wait_for "ESC to exit menu"
e2e_wait_for "Quit"
quit_row=$(e2e_screen | grep -n "Quit" | head -n 1 | cut -d: -f1)
[ -n "$quit_row" ] || e2e_fail "no Quit item"
click 4 "$quit_row"
e2e_wait_for "(Y/N)"
click 12 8  # no answer: the question stays
sleep 0.3
e2e_screen | grep -qF "(Y/N)" || e2e_fail "a click answered the question"
e2e_keys n
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "ended with exit code $code"
grep -q $'\e\[?1006l' "$E2E_DIR/output.bin" || e2e_fail "mouse reports were left on"
tail_bytes=$(LC_ALL=C grep -ao $'\e\[?100[026][hl]' "$E2E_DIR/output.bin" | tail -n 3 | tr -d '\n' | cat -v)
[ "$tail_bytes" = '^[[?1006l^[[?1002l^[[?1000l' ] || e2e_fail "the last mouse modes are $tail_bytes"
cmp -s "$E2E_DIR/lines.txt" <(for i in $(seq 1 60); do echo "line $i of the text"; done) ||
  e2e_fail "the text was saved although N was answered"

# YORLA_MOUSE=0: the terminal keeps the mouse.
: > "$E2E_DIR/output.bin"
e2e_shell_command "clear"
tmux -L "$E2E_SOCKET" send-keys -t e2e -l "YORLA_MOUSE=0 '$E2E_YORLA' lines.txt; echo EXIT=\$?"
tmux -L "$E2E_SOCKET" send-keys -t e2e Enter
e2e_wait_for "1.05"
e2e_keys Space
e2e_wait_for "line 15 of the text"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "ended with exit code $code with YORLA_MOUSE=0"
if grep -q $'\e\[?100[026]h' "$E2E_DIR/output.bin"; then
  e2e_fail "mouse reports were asked for with YORLA_MOUSE=0"
fi
echo "PASS"
