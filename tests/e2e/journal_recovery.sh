# Unsaved changes survive a kill -9: the text typed, the editor killed, started again on the
# file, the question answered Y, the text there again and saved. Then, for a user whose
# terminal is gone: yorla -r lists the journal a second kill left, yorla --recover writes its
# text beside the file.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

printf 'Dear Ann,\r\n' >"$E2E_DIR/letter.txt"

e2e_run --dos letter.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "Dear Ann,"
e2e_keys C-q c  # to the end of the text
e2e_keys Enter
e2e_type "the apple tree is in blossom"
e2e_wait_for "the apple tree is in blossom"
sleep 1.5  # the journal is synced within about a second of the last key
pid=$(e2e_yorla_pid)
kill -9 "$pid"
e2e_wait_dead "$pid"
[ "$(e2e_hex "$E2E_DIR/letter.txt")" = "$(e2e_hex_of 'Dear Ann,\r\n')" ] || e2e_fail "the file changed"
ls "$E2E_DIR/.local/state/yorla/"*.journal >/dev/null 2>&1 || e2e_fail "no journal was left"

e2e_normal_screen
e2e_run --dos letter.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "found. Recover (Y/N)?"
e2e_type y
e2e_wait_for "the apple tree is in blossom"
e2e_wait_for "File: letter.txt*"  # changed, not saved
e2e_keys C-k s
e2e_wait_gone "File: letter.txt*"
sleep 0.3
[ "$(e2e_hex "$E2E_DIR/letter.txt")" = "$(e2e_hex_of 'Dear Ann,\r\nthe apple tree is in blossom\r\n\x1a\x1a')" ] ||
  [ "$(e2e_hex "$E2E_DIR/letter.txt")" = "$(e2e_hex_of 'Dear Ann,\r\nthe apple tree is in blossom\r\n')" ] ||
  e2e_fail "the save: $(e2e_hex "$E2E_DIR/letter.txt")"
ls "$E2E_DIR/.local/state/yorla/"*.journal >/dev/null 2>&1 && e2e_fail "the save left the journal"

# A second session killed; its terminal "gone": the journal listed and recovered from a shell.
e2e_type "PS "
e2e_wait_for "PS Dear Ann,"
sleep 1.5
pid=$(e2e_yorla_pid)
kill -9 "$pid"
e2e_wait_dead "$pid"
e2e_normal_screen
list=$(cd "$E2E_DIR" && env -i HOME="$E2E_DIR" "$E2E_YORLA" -r)
echo "$list" | grep -q "letter.txt: unsaved changes of .* (left by process $pid)" ||
  e2e_fail "yorla -r: $list"
out=$(cd "$E2E_DIR" && env -i HOME="$E2E_DIR" "$E2E_YORLA" --recover letter.txt) ||
  e2e_fail "yorla --recover failed: $out"
echo "$out" | grep -q "were written to $E2E_DIR/letter.rec" || e2e_fail "yorla --recover: $out"
tr -d '\r\032' <"$E2E_DIR/letter.rec" | grep -q "^PS Dear Ann,$" ||
  e2e_fail "letter.rec: $(e2e_hex "$E2E_DIR/letter.rec")"
ls "$E2E_DIR/.local/state/yorla/"*.journal >/dev/null 2>&1 && e2e_fail "--recover left the journal"
exit 0
