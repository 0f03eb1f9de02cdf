# A Linux user's UTF-8 file: written by printf with Russian text, opened in Yorla with its
# letters on the screen and "UTF-8" in the header, a word typed, saved, and `cat` shows the right
# UTF-8 text; a file Yorla saved in its own form converts with --to-utf8 to the same letters.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

printf 'Привет, мир!\nВторая строка.\n' >"$E2E_DIR/ru.txt"
e2e_run ru.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "Привет, мир!"
e2e_wait_for "Вторая строка."
e2e_row 1 | grep -qF "UTF-8" || e2e_fail "the header does not show the UTF-8 form: $(e2e_row 1)"
e2e_type "Ещё "
e2e_wait_for "Ещё Привет"
e2e_keys C-k s
e2e_wait_gone "Writing the file"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the run ended with exit code $code"
[ "$(cat "$E2E_DIR/ru.txt")" = "$(printf 'Ещё Привет, мир!\nВторая строка.')" ] ||
  e2e_fail "ru.txt holds: $(od -c "$E2E_DIR/ru.txt" | head -5)"
[ "$(tail -c 1 "$E2E_DIR/ru.txt" | od -An -tx1 | tr -d ' ')" = "0a" ] || e2e_fail "no final LF"

# A new file in the editor's own form, then converted.
e2e_shell_command "clear"
e2e_run --dos own.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "File is new. Continue (Y/N): "
e2e_type y
e2e_wait_gone "File is new"
e2e_type "Мир"
e2e_wait_for "Мир"
e2e_keys C-k x
e2e_wait_for "Save Changes (Y/N)?"
e2e_type y
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the second run ended with exit code $code"
tail -c 2 "$E2E_DIR/own.txt" | od -An -tx1 | grep -q "1a 1a" || e2e_fail "own.txt is not in the own form"
"$E2E_YORLA" --to-utf8 "$E2E_DIR/own.txt" "$E2E_DIR/out.txt" || e2e_fail "--to-utf8 failed"
[ "$(cat "$E2E_DIR/out.txt")" = "Мир" ] || e2e_fail "--to-utf8 gave: $(od -c "$E2E_DIR/out.txt")"
"$E2E_YORLA" --from-utf8 "$E2E_DIR/out.txt" "$E2E_DIR/back.txt" || e2e_fail "--from-utf8 failed"
cmp -s "$E2E_DIR/own.txt" "$E2E_DIR/back.txt" || e2e_fail "--from-utf8 did not give the own form back"
printf 'na\xc3\xafve\n' >"$E2E_DIR/bad.txt"
out=$("$E2E_YORLA" --from-utf8 "$E2E_DIR/bad.txt" "$E2E_DIR/none.txt" 2>&1) && e2e_fail "ï converted"
grep -qF "line 1, column 3" <<<"$out" || e2e_fail "the error names no place: $out"
[ ! -e "$E2E_DIR/none.txt" ] || e2e_fail "a failed conversion wrote a file"
echo "PASS"
