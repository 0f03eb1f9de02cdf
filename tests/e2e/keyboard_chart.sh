# The keyboard chart as a new user meets it: drawn at start-up in the bottom rows in the PC's
# colours, taken away and brought back from the Options menu, and text typed meanwhile unharmed.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

# The colours of row $1 as tmux sees them (escape sequences kept).
row_with_colours() { tmux -L "$E2E_SOCKET" capture-pane -p -e -t e2e | sed -n "${1}p"; }

e2e_run
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "Open File:"
e2e_keys Escape
e2e_wait_for "No Shift"
[[ "$(e2e_row 25)" == " No Shift    Shift"* ]] || e2e_fail "the legend reads '$(e2e_row 25)'"
[[ "$(e2e_row 22)" == *"Q"*"й"*"Й"* ]] || e2e_fail "row 22 reads '$(e2e_row 22)'"
# The key caps light grey on red, the letters green on blue (ANSI red background 41, blue 44).
row_with_colours 22 | grep -q $'\e\\[[0-9;]*41m' || e2e_fail "no red key caps on row 22"
row_with_colours 22 | grep -q $'\e\\[[0-9;]*44m' || e2e_fail "no blue letter cells on row 22"

e2e_type "Hello"
e2e_wait_for "Hello"
# Options: Keyboard display off; the window has rows 5-25 again.
e2e_keys Escape
e2e_wait_for "ESC to exit menu"
e2e_type o
e2e_wait_for "Keyboard display   ON"
e2e_type k
e2e_wait_gone "No Shift"
e2e_type " world"
e2e_wait_for "Hello world"
e2e_keys Escape
e2e_wait_for "ESC to exit menu"
e2e_type o
e2e_wait_for "Keyboard display  OFF"
e2e_type k
e2e_wait_for "No Shift"
e2e_type "!"
e2e_wait_for "Hello world!"
[[ "$(e2e_row 5)" == "Hello world!"* ]] || e2e_fail "row 5 reads '$(e2e_row 5)'"
e2e_keys C-k x
e2e_wait_for "Save Changes (Y/N)?"
e2e_type n
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "ended with $code"
echo "PASS"
