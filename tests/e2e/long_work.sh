# Long work shows itself: a 300 MB text opened and saved shows its busy texts and how far it
# has come while it runs, and the saved file is byte for byte what was read.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
E2E_TIMEOUT=120
free_kb=$(df -Pk "$E2E_DIR" | awk 'NR == 2 { print $4 }')
if [ "${free_kb:-0}" -lt 1000000 ]; then
  echo "SKIP: less than 1 GB free in $E2E_DIR for the 300 MB text, its backup and its copy"
  exit 0
fi
python3 - "$E2E_DIR/big.txt" <<'PY'
import sys
line = b"Line of a long letter to Ann, written on a Tuesday in the rain.\r\n"
with open(sys.argv[1], "wb") as f:
    f.write(line * (300_000_000 // len(line)))
    f.write(b"\x1a\x1a")
PY
cp "$E2E_DIR/big.txt" "$E2E_DIR/expected"
e2e_shell

# The percentage on row $1 where the pattern $2 finds it, as a number; nothing when none shows.
percent_at() {
  e2e_row "$1" | grep -o -- "$2" | grep -o '[0-9]*%' | tr -d '%'
}
READ_PERCENT='Please wait  *[0-9]\{1,3\}%'  # right after the busy text, in the box
SAVE_PERCENT=' [0-9]\{1,3\}% ═*╝$'          # on the status box's lower frame

# Watches a busy text on row $1 and the percentage (pattern $2 on row $3) until the text goes;
# prints the distinct percentages seen, in order.
watch_progress() {
  local row="$1" pattern="$2" prow="$3" text="$4" start=$SECONDS p last=""
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    e2e_row "$row" | grep -qF -- "$text" || break
    p=$(percent_at "$prow" "$pattern")
    if [ -n "$p" ] && [ "$p" != "$last" ]; then echo "$p"; last=$p; fi
    sleep 0.05
  done
}

# At least two percentages, each larger than the one before.
expect_forward() {
  local what="$1" seen="$2" n prev=-1 p
  n=$(echo "$seen" | grep -c .)
  [ "$n" -ge 2 ] || e2e_fail "$what: the progress was seen $n time(s): '$seen'"
  for p in $seen; do
    [ "$p" -gt "$prev" ] || e2e_fail "$what: the progress went back ($seen)"
    prev=$p
  done
}

e2e_run big.txt
e2e_wait_for "Press any key to begin"
e2e_keys Space
e2e_wait_for "Reading the file. Please wait"
# Work that is over within about a second shows no percentage, so its progress is required
# only when it ran well beyond that (here, reading 300 MB takes two to four seconds).
read_start=$(date +%s%N)
read_seen=$(watch_progress 11 "$READ_PERCENT" 11 "Reading the file. Please wait")
read_ms=$((($(date +%s%N) - read_start) / 1000000))
if [ "$read_ms" -ge 1800 ]; then
  expect_forward "reading" "$read_seen"
else
  echo "note: the read took ${read_ms} ms, too short for its progress to be required (seen: $(echo $read_seen))"
fi
e2e_wait_for "Line:    1 Col:    1"
e2e_row 11 | grep -q "Please wait" && e2e_fail "the busy text stayed"

e2e_keys C-k
e2e_wait_for "<Ctrl-K>"
e2e_type "s"
e2e_wait_for "Writing the file. Please wait "
# The save's box has no room: the percentage is on the status box's lower frame. A save is
# faster than a read and often over within about a second.
save_start=$(date +%s%N)
save_seen=$(watch_progress 11 "$SAVE_PERCENT" 4 "Writing the file. Please wait ")
save_ms=$((($(date +%s%N) - save_start) / 1000000))
if [ "$save_ms" -ge 1800 ]; then
  expect_forward "saving" "$save_seen"
else
  echo "note: the save took ${save_ms} ms, too short for its progress to be required (seen: $(echo $save_seen))"
fi
e2e_wait_gone "Writing the file."
[ -z "$(percent_at 4 "$SAVE_PERCENT")" ] || e2e_fail "the percentage stayed on the status box"
e2e_row 4 | grep -q "═══════╝$" || e2e_fail "the status box's frame was not put back"

e2e_keys C-k
e2e_wait_for "<Ctrl-K>"
e2e_type "x"
code=$(e2e_wait_exit)
[ "$code" = "0" ] || e2e_fail "exit code $code"
cmp -s "$E2E_DIR/expected" "$E2E_DIR/big.txt" || e2e_fail "the saved file differs from the one read"
cmp -s "$E2E_DIR/expected" "$E2E_DIR/big.bak" || e2e_fail "the backup differs from the file read"
echo "PASS"
