# Typing in a real terminal: the title box, English text, the Russian layout through F12,
# Cyrillic from the desktop's own layout, the CGA path (/C) readable, no CPU used while idle, and
# the text kept in a .SAV file (in the program's own codes) when the terminal hangs up.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

# Starts yorla on a new file with the given extra parameters and types the test text.
start_and_type() {
  e2e_shell_command "clear"
  e2e_run --dos "$@"
  e2e_wait_for "Yorla"
  e2e_wait_for "1.05"
  e2e_keys Enter
  e2e_wait_for "File is new"
  e2e_keys y
  e2e_wait_gone "File is new"
  e2e_type "Hello"
  e2e_wait_for "Hello"
  [ "$(e2e_row 5 | cut -c1-5)" = "Hello" ] || e2e_fail "Hello is not on row 5"
  e2e_type " "
  e2e_keys F12
  e2e_wait_for "Russian"
  e2e_type "ghbdtn"
  e2e_wait_for "Hello привет"
  e2e_keys F12
  e2e_wait_for "English"
  e2e_type " мир"  # from a desktop whose layout is Russian: UTF-8, not translated again
  e2e_wait_for "Hello привет мир"
}

start_and_type letter.txt
pid=$(e2e_yorla_pid)

# Idle: no CPU time to speak of over two seconds (a spinning loop would use all of it).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
t0=$(ticks "$pid")
sleep 2
t1=$(ticks "$pid")
[ $((t1 - t0)) -le 5 ] || e2e_fail "idle, yet it used $((t1 - t0)) ticks of CPU in 2 s"

# The terminal hangs up with unsaved changes: the text is in letter.sav, and where it went is
# printed on the restored terminal, as a Linux path.
kill -HUP "$pid"
e2e_wait_dead "$pid"
[ "$(e2e_wait_exit)" = 129 ] || e2e_fail "exit code after SIGHUP"
e2e_wait_for "written to $E2E_DIR/letter.sav"
# "Hello привет мир" in the program's codes, then the end-of-text marks.
printf 'Hello \341\342\252\243\246\344 \256\252\342\032\032' > "$E2E_DIR/want.sav"
cmp "$E2E_DIR/letter.sav" "$E2E_DIR/want.sav" ||
  e2e_fail "letter.sav holds $(od -An -tx1 "$E2E_DIR/letter.sav")"

# The CGA path: the same text readable through the cells' patterns.
start_and_type other.txt /C
pid=$(e2e_yorla_pid)
kill -TERM "$pid"
e2e_wait_dead "$pid"
[ "$(e2e_wait_exit)" = 143 ] || e2e_fail "exit code after SIGTERM"
e2e_wait_for "written to $E2E_DIR/other.sav"
echo "PASS"
