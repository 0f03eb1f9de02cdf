# The kitty keyboard protocol: yorla asks for it at start, pushes its flags only once the
# terminal answers, decodes its CSI u keys (Shift, the Scroll Lock key), and pops the flags before
# it leaves the alternate screen. The terminal's answer and the kitty keys are typed into the pane
# as a kitty terminal would send them; the pane's output is recorded to see what yorla wrote.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell
out="$E2E_DIR/output.bin"
tmux -L "$E2E_SOCKET" pipe-pane -o -t e2e "cat >> '$out'"
e2e_run letter.txt
e2e_wait_for "1.05"
grep -qF $'\e[?u' "$out" || e2e_fail "no kitty keyboard query at start"
grep -qF $'\e[>' "$out" && e2e_fail "kitty flags pushed before the terminal answered"

e2e_type $'\e[?0u'  # the answer: the protocol is there, no flags in force
start=$SECONDS
until grep -qF $'\e[>29u' "$out"; do
  [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "kitty flags not pushed after the answer"
  sleep 0.1
done

e2e_type $'\e[13u'  # Enter: the title box goes
e2e_wait_for "File is new"
e2e_type $'\e[121u'  # y
e2e_wait_gone "File is new"
e2e_type $'\e[104;2u\e[105u'  # Shift+h, i
e2e_wait_for "Hi"
e2e_type $'\e[57359u'  # the Scroll Lock key itself
e2e_wait_for "Russian"
e2e_type $'\e[103u\e[104u'  # g, h: the Russian layout gives п, р
e2e_wait_for "Hiпр"
e2e_type $'\e[57359u'
e2e_wait_for "English"

pid=$(e2e_yorla_pid)
kill -TERM "$pid"
e2e_wait_dead "$pid"
[ "$(e2e_wait_exit)" = 143 ] || e2e_fail "exit code after SIGTERM"
e2e_normal_screen || e2e_fail "still on the alternate screen"
# The flags are popped on the alternate screen, before leaving it.
tail_bytes=$(tail -c 200 "$out" | od -An -c | tr -d ' \n')
case "$tail_bytes" in
  *'033[<u'*'033[?1049l'*) ;;
  *) e2e_fail "kitty flags not popped before leaving: $tail_bytes" ;;
esac
echo "PASS"
