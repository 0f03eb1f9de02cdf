# Keys typed at once after starting on a long file, while it is still being read: the letters
# reach the text and the save typed with them saves it, in order, nothing lost.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
awk 'BEGIN { for (i = 1; i <= 4000000; i++) printf "line %d\r\n", i }' > "$E2E_DIR/big.txt"
size=$(stat -c %s "$E2E_DIR/big.txt")
e2e_shell
e2e_run big.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_type "abc"
e2e_keys C-k s
e2e_wait_for "abcline 1" 60
# The save: the letters and the end marks on disk, the file whole.
start=$SECONDS
while [ $((SECONDS - start)) -lt 60 ]; do
  [ "$(head -c 9 "$E2E_DIR/big.txt")" = "abcline 1" ] && break
  sleep 0.2
done
[ "$(head -c 9 "$E2E_DIR/big.txt")" = "abcline 1" ] || e2e_fail "^K S typed with the letters did not save them"
e2e_wait_for "Line:    1 Col:    4" 60
now=$(stat -c %s "$E2E_DIR/big.txt")
[ "$now" -ge $((size + 3)) ] || e2e_fail "the saved file has $now bytes, the text had $((size + 3))"
e2e_keys C-k x
e2e_wait_exit >/dev/null
echo "start type-ahead: ok"
