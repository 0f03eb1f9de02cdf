# On an 80 x 24 terminal the 25-row screen shows through a view that follows what matters:
# typing on the bottom text row and on row 5 is seen, the menus, a dialog and the keyboard
# chart's legend can be used and seen; below 80 x 24 a wrapped notice shows and keys wait for
# the screen; Alt-x types nothing.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell
tmux -L "$E2E_SOCKET" resize-window -t e2e -x 80 -y 24 >/dev/null

for i in $(seq 1 40); do printf 'Line %d of the letter\r\n' "$i"; done > "$E2E_DIR/letter.txt"
e2e_run letter.txt
e2e_wait_for "Press any key to begin"
e2e_keys Space
e2e_wait_for "Line 1 of the letter"
e2e_wait_for "File: "

# ESC and a letter sent in one go would be Alt with the letter: the menu key goes first.
menu() {
  e2e_keys Escape
  e2e_wait_for "ESC to exit menu"
  e2e_keys "$@"
}

# The keyboard chart is on at start; its legend (row 25) comes into view when it is turned on,
# and when it is turned off the view follows the cursor again.
menu o k  # Options: Keyboard display off
e2e_wait_for "Line 20 of the letter"
e2e_wait_gone "ESC to exit menu"
# The menu gone, the cursor back on row 5: row 1 (the header, the layout label) in view again.
e2e_expect_row 1 "File: "
menu o k  # and on again
e2e_wait_for "No Shift"
e2e_wait_gone "ESC to exit menu"
menu o k  # off, for the rest
e2e_wait_gone "No Shift"
e2e_wait_gone "ESC to exit menu"

# The bottom text row: the view moves down to rows 2-25, and back up for row 5.
for i in $(seq 1 20); do e2e_keys Down; done
e2e_type "BOTTOM"
e2e_wait_for "BOTTOMLine 21 of the letter"
[ "$(e2e_row 24 | cut -c1-27)" = "BOTTOMLine 21 of the letter" ] || e2e_fail "row 25 is not on the terminal's last row"
for i in $(seq 1 20); do e2e_keys Up; done
e2e_keys Home
e2e_type "TOP"
e2e_wait_for "TOPLine 1 of the letter"
e2e_row 1 | grep -q "^File: " || e2e_fail "row 1 is not back in view"
[ "$(e2e_row 5 | cut -c1-23)" = "TOPLine 1 of the letter" ] || e2e_fail "row 5 is not on row 5"

# A menu and a dialog.
menu f
e2e_wait_for "save As"
e2e_keys Escape Escape
e2e_wait_gone "save As"
e2e_keys C-q f
e2e_wait_for "Find:"
e2e_keys Escape
e2e_wait_gone "Find:"

# Alt-x (ESC x from the terminal) is a key the editor has no use for: nothing is typed.
e2e_keys M-x
e2e_type "!"
e2e_wait_for "TOP!Line 1 of the letter"
e2e_screen | grep -q "TOPx" && e2e_fail "Alt-x typed an x"

# Too small: the notice, wrapped to the width; keys typed meanwhile wait for the screen.
tmux -L "$E2E_SOCKET" resize-window -t e2e -x 60 -y 20 >/dev/null
e2e_wait_for "Yorla needs a terminal of at least 80 x 24 (this one is 60"
e2e_wait_for "Make the window larger to go on."
e2e_type "zz"
sleep 0.5
e2e_screen | grep -q "zz" && e2e_fail "keys were typed while the notice showed"
tmux -L "$E2E_SOCKET" resize-window -t e2e -x 80 -y 24 >/dev/null
e2e_wait_for "TOP!zzLine 1 of the letter"

e2e_keys C-k x
e2e_wait_for "Save Changes (Y/N)?"
e2e_type "n"
code=$(e2e_wait_exit)
[ "$code" = "0" ] || e2e_fail "exit code $code"
echo "PASS"
