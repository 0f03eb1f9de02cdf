# A CUPS server that takes the connection and never answers holds nothing: File: Print through
# --printer=cups:q hands the job on and returns, the keys typed next show at once, and SIGTERM
# ends the editor at once with the typed letters kept in its emergency file.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 0; }

# The silent server: it accepts every connection and reads, and never says a word.
python3 - "$E2E_DIR/port" <<'PY' &
import socket, sys, threading
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
open(sys.argv[1] + ".tmp", "w").write(str(s.getsockname()[1]))
import os
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
held = []
while True:
    c, _ = s.accept()
    held.append(c)
    threading.Thread(target=lambda c=c: [c.recv(65536) for _ in iter(int, 1)], daemon=True).start()
PY
server=$!
trap 'kill "$server" 2>/dev/null; e2e_cleanup' EXIT
for _ in $(seq 50); do [ -s "$E2E_DIR/port" ] && break; sleep 0.1; done
[ -s "$E2E_DIR/port" ] || e2e_fail "the silent server did not start"
port=$(cat "$E2E_DIR/port")

e2e_shell
e2e_shell_command "export CUPS_SERVER=127.0.0.1:$port"
printf 'Dear Ann,\r\nthe parcel came.\r\n\x1a\x1a' > "$E2E_DIR/letter.txt"
e2e_run --printer=cups:q letter.txt
e2e_wait_for "Yorla"
e2e_keys Space  # the title box
e2e_wait_for "Dear Ann"
e2e_keys Escape
e2e_wait_for "ESC to exit menu"
e2e_type f
e2e_wait_for "Print"
e2e_type p
e2e_wait_for "Enter filename to print:"
e2e_keys Enter  # the file being edited
e2e_wait_gone "Enter filename to print:"
e2e_keys Escape
e2e_wait_gone "Rename"
e2e_keys Escape
e2e_wait_for "ESC for pulldown menu"

# The job is with the silent server now (it waits 30 s for an answer): typing goes on.
e2e_type "Typed while CUPS is silent. "
e2e_wait_for "Typed while CUPS is silent. Dear Ann" 3
pid=$(e2e_yorla_pid)
start=$SECONDS
kill -TERM "$pid"
e2e_wait_dead "$pid"
[ $((SECONDS - start)) -le 3 ] || e2e_fail "SIGTERM took $((SECONDS - start)) s"
code=$(e2e_wait_exit)
[ "$code" = 143 ] || e2e_fail "yorla ended with exit code $code"
grep -q "Typed while CUPS is silent. Dear Ann" "$E2E_DIR/letter.sav" ||
  e2e_fail "the typed letters are not in letter.sav: $(cat "$E2E_DIR/letter.sav" 2>&1)"
echo "PASS"
