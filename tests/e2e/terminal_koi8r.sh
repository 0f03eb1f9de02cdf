# A KOI8-R terminal (luit -encoding KOI8-R in a locale made by localedef): a UTF-8 text shows
# its Cyrillic readably, a character KOI8-R has beyond the editor's own set (©) as itself, one
# it lacks (« » …) as "?", Cyrillic typed there arrives, and the file saved is the same UTF-8
# text with the word typed. In the C locale the same text shows
# in UTF-8 as always.
set -u
source "$(dirname "$0")/lib/tmux.sh"
command -v luit >/dev/null || { echo "SKIP: luit is not installed"; exit 77; }
command -v localedef >/dev/null || { echo "SKIP: localedef is not installed"; exit 77; }
e2e_init "$1"
mkdir "$E2E_DIR/loc"
localedef -f KOI8-R -i ru_RU "$E2E_DIR/loc/ru_RU.KOI8-R" >/dev/null 2>&1
[ -e "$E2E_DIR/loc/ru_RU.KOI8-R" ] || { echo "SKIP: localedef could not make ru_RU.KOI8-R"; exit 77; }
e2e_shell

printf 'Привет «мир» ©…\n' > "$E2E_DIR/ru.txt"
cp "$E2E_DIR/ru.txt" "$E2E_DIR/c.txt"

e2e_shell_command "clear"
e2e_shell_command "LOCPATH='$E2E_DIR/loc' LC_ALL=ru_RU.KOI8-R locale charmap"
e2e_screen | grep -qx "KOI8-R" || e2e_fail "the locale made by localedef is not KOI8-R"
e2e_shell_command "clear"
# luit converts between the pane (UTF-8) and the editor (KOI8-R): were the editor to write
# UTF-8, luit would show each of its bytes as a KOI8-R character of its own.
tmux -L "$E2E_SOCKET" send-keys -t e2e -l \
  "LOCPATH='$E2E_DIR/loc' LC_ALL=ru_RU.KOI8-R luit -encoding KOI8-R '$E2E_YORLA' ru.txt; echo EXIT=\$?"
tmux -L "$E2E_SOCKET" send-keys -t e2e Enter
e2e_wait_for "1.05"
e2e_keys Space
e2e_wait_for "Привет ?мир? ©?"
e2e_expect_row 5 "Привет ?мир? ©?"
e2e_type "Да "
e2e_wait_for "Да Привет ?мир? ©?"
e2e_keys C-k s
e2e_wait_gone "Writing"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "ended with exit code $code"
printf 'Да Привет «мир» ©…\n' > "$E2E_DIR/want.txt"
cmp "$E2E_DIR/ru.txt" "$E2E_DIR/want.txt" ||
  e2e_fail "the saved text is not the one typed: $(od -c "$E2E_DIR/ru.txt" | head -3)"

# The C locale: UTF-8 straight to the terminal, « and » as themselves.
e2e_shell_command "clear"
tmux -L "$E2E_SOCKET" send-keys -t e2e -l "LC_ALL=C '$E2E_YORLA' c.txt; echo EXIT=\$?"
tmux -L "$E2E_SOCKET" send-keys -t e2e Enter
e2e_wait_for "1.05"
e2e_keys Space
e2e_wait_for "Привет «мир» ©…"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "ended with exit code $code in the C locale"
echo "PASS"
