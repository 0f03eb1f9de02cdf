# The print preview in a terminal that shows no graphics (tmux): ^K P on a two-page text with a
# heading in enlarged print shows page 1 as character cells with its status row, PgDn page 2,
# ESC brings the editor's screen back exactly. Without yorla-render beside the program, ^K P
# says so and changes nothing.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

printf '\003Heading in big print\003\r\n\r\nDear Ann,\r\nthe \002parcel\002 came today.\r\n\027Page two starts here.\r\n\x1a\x1a' > "$E2E_DIR/two.txt"
e2e_run two.txt
e2e_wait_for "Yorla"
e2e_keys Space  # the title box
e2e_wait_for "Heading in big print"
sleep 0.3
before=$(e2e_screen)

e2e_keys C-k p
e2e_wait_for "Page 1 of 2"
page1=$(e2e_screen)
# The whole sheet in 24 rows: the heading's enlarged letters drawn with block shapes at the top,
# the few lines of text as dots below them, the rest of the sheet blank.
echo "$page1" | sed -n 1,3p | grep -qF -e ▆ -e ▃ -e ▄ -e █ -e ▀ || e2e_fail "no heading drawn"
echo "$page1" | sed -n 1,4p | grep -qF -e ⠤ -e ⠄ -e ⠠ -e ⡀ -e ⢀ || e2e_fail "no text drawn"
[ -z "$(echo "$page1" | sed -n 6,24p | sed 's/⠀//g; s/ //g')" ] || e2e_fail "ink below the text"
e2e_keys PgDn
e2e_wait_for "Page 2 of 2"
[ "$(e2e_screen)" != "$page1" ] || e2e_fail "page 2 looks like page 1"
e2e_keys PgUp
e2e_wait_for "Page 1 of 2"
e2e_keys End
e2e_wait_for "Page 2 of 2"
e2e_keys Escape
e2e_wait_screen "$before"

# The editor goes on as before.
e2e_type "x"
e2e_wait_for "x♥Heading in big print"

# A program directory without yorla-render: a message, nothing else.
e2e_keys C-k x
e2e_wait_for "Save Changes (Y/N)?"
e2e_type n
e2e_wait_exit >/dev/null
mkdir "$E2E_DIR/bin"
cp "$E2E_YORLA" "$E2E_DIR/bin/"
cp "$(dirname "$E2E_YORLA")"/Yorla.* "$E2E_DIR/bin/"
E2E_YORLA="$E2E_DIR/bin/yorla"
e2e_shell_command "clear"
e2e_run two.txt
e2e_wait_for "Yorla"
e2e_keys Space
e2e_wait_for "Heading in big print"
e2e_keys C-k p
e2e_wait_for "The preview program yorla-render is missing"
e2e_keys Escape
e2e_wait_gone "yorla-render is missing"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "yorla ended with exit code $code"
echo "PASS"
