# Two sessions of the editor on the same file: the first saves; the second, at its save, is
# asked whether to write over the file that changed on disk. N leaves the file as the first
# session saved it; Y writes it, keeping the first session's version as the backup.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

printf 'first\r\n' >"$E2E_DIR/letter.txt"

# The second session in a tmux session of its own ("b") on the same server.
tmux -L "$E2E_SOCKET" new-session -d -s b -x 80 -y 25 -c "$E2E_DIR" \
  "env -i HOME=$E2E_DIR TERM=xterm-256color PATH=/usr/bin:/bin '$E2E_YORLA' letter.txt; sleep 30" \
  || e2e_fail "the second tmux session did not start"
b_keys() { tmux -L "$E2E_SOCKET" send-keys -t b "$@"; }
b_type() { tmux -L "$E2E_SOCKET" send-keys -t b -l "$1"; }
b_wait_for() {
  local start=$SECONDS
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    tmux -L "$E2E_SOCKET" capture-pane -p -t b | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  tmux -L "$E2E_SOCKET" capture-pane -p -t b >&2
  e2e_fail "the second session never showed '$1'"
}
b_wait_gone() {
  local start=$SECONDS
  while [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ]; do
    tmux -L "$E2E_SOCKET" capture-pane -p -t b | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  e2e_fail "the second session still shows '$1'"
}

e2e_run letter.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "Line:"
b_wait_for "Press any key"
b_keys Enter
b_wait_for "Line:"

# The first session saves its change.
e2e_type "A"
e2e_wait_for "Afirst"
e2e_keys C-k s
e2e_wait_for "Col:    2"
sleep 0.3
[ "$(e2e_hex "$E2E_DIR/letter.txt")" = "$(e2e_hex_of 'Afirst\r\n')" ] || e2e_fail "the first save: $(e2e_hex "$E2E_DIR/letter.txt")"

# The second is asked; N keeps the file as the first session left it.
b_type "B"
b_wait_for "Bfirst"
b_keys C-k s
b_wait_for "File changed on disk. Replace (Y/N)?"
b_type n
b_wait_gone "File changed on disk"
[ "$(e2e_hex "$E2E_DIR/letter.txt")" = "$(e2e_hex_of 'Afirst\r\n')" ] || e2e_fail "N wrote the file"

# Asked again at the next save; Y writes, the first session's text is the backup.
b_keys C-k s
b_wait_for "File changed on disk. Replace (Y/N)?"
b_type y
b_wait_gone "File changed on disk"
sleep 0.3
[ "$(e2e_hex "$E2E_DIR/letter.txt")" = "$(e2e_hex_of 'Bfirst\r\n')" ] || e2e_fail "Y did not write: $(e2e_hex "$E2E_DIR/letter.txt")"
[ "$(e2e_hex "$E2E_DIR/letter.bak")" = "$(e2e_hex_of 'Afirst\r\n')" ] || e2e_fail "the backup: $(e2e_hex "$E2E_DIR/letter.bak")"

# Once saved, its own next save asks nothing.
b_type "C"
b_keys C-k s
sleep 0.5
tmux -L "$E2E_SOCKET" capture-pane -p -t b | grep -qF "File changed" && e2e_fail "asked about its own save"
e2e_keys C-k x
e2e_wait_exit >/dev/null
echo ok
