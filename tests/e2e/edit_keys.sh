# The cursor and editing keys of a real terminal (arrows, Home, End, PgUp, PgDn, Del, Ctrl+Left,
# Ctrl+Right) do what their control keys do: type some lines, move, type a marker letter, and
# read the screen back.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell
e2e_run
e2e_wait_for "Yorla"
e2e_keys Space  # the title box
# Start-up asks for a file (ESC gives an empty text) or goes straight to the editing screen.
start=$SECONDS
while :; do
  screen=$(e2e_screen)
  if grep -qF "Open File:" <<<"$screen"; then
    e2e_keys Escape
    e2e_wait_gone "Open File:"
    break
  fi
  grep -qF "Col:" <<<"$screen" && break
  [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "no editing screen after the title box"
  sleep 0.1
done
e2e_wait_for "Col:"

e2e_type "abcdef"
e2e_keys Enter
e2e_type "ghijkl"
e2e_expect_row 6 "ghijkl"

e2e_keys Home; e2e_type "H"
e2e_expect_row 6 "Hghijkl"
e2e_keys Up; e2e_type "U"
e2e_expect_row 5 "aUbcdef"
e2e_keys End; e2e_type "E"
e2e_expect_row 5 "aUbcdefE"
e2e_keys Left Left; e2e_type "L"
e2e_expect_row 5 "aUbcdeLfE"
e2e_keys Right; e2e_type "R"
e2e_expect_row 5 "aUbcdeLfRE"
e2e_keys Down; e2e_type "D"
e2e_expect_row 6 "Hghijkl  D"
e2e_keys Home DC
e2e_expect_row 6 "ghijkl  D"
e2e_keys C-Right; e2e_type "W"
e2e_expect_row 6 "ghijkl  WD"
e2e_keys C-Left; e2e_type "A"
e2e_expect_row 6 "ghijkl  AWD"

# A text longer than the window, for the page keys. As delivered, the keyboard chart holds rows
# 20-25 and the window has the 15 text rows above it.
e2e_keys End
for i in $(seq 3 30); do
  e2e_keys Enter
  e2e_type "n$i"
done
e2e_expect_row 19 "n30"
e2e_keys C-q; e2e_type "r"
e2e_expect_row 5 "aUbcdeLfRE"
e2e_keys PageDown; e2e_type "P"
e2e_expect_row 5 "Pn15"
e2e_keys PageUp; e2e_type "Q"
e2e_expect_row 5 "aQUbcdeLfRE"
echo "edit keys: ok"
