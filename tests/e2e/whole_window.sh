#!/usr/bin/env bash
# The whole window, as a user with a large terminal meets it: 120 x 40 with a 100-line file
# shows 30 text rows above the keyboard chart, 36 with the chart off, the screen 80 columns at
# the left with nothing beside it; the window dragged to 80 x 25 and back brings each height.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell 120 40

for i in $(seq 1 100); do echo "line $i"; done >"$E2E_DIR/lines.txt"
e2e_run lines.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "No Shift"
e2e_expect_row 5 "line 1"
e2e_expect_row 34 "line 30"
[[ "$(e2e_row 35)" == "╔═"* ]] || e2e_fail "row 35 should be the chart's frame, is '$(e2e_row 35)'"
[[ "$(e2e_row 40)" == " No Shift"* ]] || e2e_fail "row 40 should be the legend, is '$(e2e_row 40)'"
# Nothing beside the screen: columns 81-120 blank on every row.
beside=$(export LC_ALL=C.UTF-8; e2e_screen | while IFS= read -r line; do printf '%s' "${line:80}"; done | tr -d ' ')
[ -z "$beside" ] || e2e_fail "something beside the screen: '$beside'"

# Options: Keyboard display off: 36 text rows.
e2e_keys Escape
e2e_wait_for "ESC to exit menu"
e2e_type o
e2e_wait_for "Keyboard display   ON"
e2e_type k
e2e_wait_gone "No Shift"
e2e_expect_row 40 "line 36"
e2e_keys Escape
e2e_wait_for "ESC to exit menu"
e2e_type o
e2e_wait_for "Keyboard display  OFF"
e2e_type k
e2e_wait_for "No Shift"
e2e_expect_row 34 "line 30"

# Smaller and back: the chart follows the bottom.
e2e_resize 80 25
e2e_expect_row 19 "line 15"
e2e_expect_row 25 " No Shift"
e2e_resize 120 40
e2e_expect_row 34 "line 30"
e2e_expect_row 40 " No Shift"
e2e_keys PageDown
e2e_expect_row 5 "line 30"

e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "ended with $code"
echo "PASS"
