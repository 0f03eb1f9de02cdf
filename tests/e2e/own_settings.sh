#!/usr/bin/env bash
# Settings of one's own, as a user of an installed copy would: a root-owned program directory,
# the user nobody sets overwrite mode and a right margin of 60 and saves the settings (asked,
# answered Y). The program file stays byte for byte, the settings land in the user's
# ~/.config/yorla/settings, and the next start as that user begins with them.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

[ "$(id -u)" = 0 ] || { echo "skipped: needs root to run as nobody on a root-owned copy"; exit 0; }
command -v setpriv >/dev/null || { echo "skipped: root without setpriv"; exit 0; }

chmod 755 "$E2E_DIR"
mkdir "$E2E_DIR/prog" "$E2E_DIR/home"
cp "$E2E_YORLA" "$E2E_DIR/prog/yorla"
cp "$(dirname "$E2E_YORLA")"/Yorla.* "$(dirname "$E2E_YORLA")"/yorla-render "$E2E_DIR/prog/" 2>/dev/null
chmod -R go-w "$E2E_DIR/prog"
before=$(sha256sum <"$E2E_DIR/prog/yorla")
chown 65534:65534 "$E2E_DIR/home"
as_nobody="env HOME=$E2E_DIR/home setpriv --reuid=65534 --regid=65534 --clear-groups"

start_as_nobody() {
  tmux -L "$E2E_SOCKET" send-keys -t e2e -l "clear; cd home; $as_nobody '$E2E_DIR/prog/yorla' $1; echo EXIT=\$?; cd .."
  tmux -L "$E2E_SOCKET" send-keys -t e2e Enter
  e2e_wait_for "Press any key"
  e2e_keys Enter
  e2e_wait_for "File is new. Continue (Y/N): "
  e2e_type y
  e2e_wait_gone "File is new"
}
open_options() {
  e2e_keys Escape
  e2e_wait_for "ESC to exit menu"
  e2e_type o
  e2e_wait_for "Save settings"
}

e2e_shell
start_as_nobody new.txt
open_options
e2e_type i
e2e_wait_for "Insert            OFF"
e2e_type r
e2e_wait_for "New right margin: "
e2e_keys BSpace BSpace
e2e_type 60
e2e_keys Enter
e2e_wait_for "Right margin:      60"
e2e_type s
e2e_wait_for "Save settings (Y/N)?"
e2e_type y
e2e_wait_gone "Save settings"
e2e_screen | grep -qF "Cannot open the program file" && e2e_fail "the save went to the program file"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the first run ended with $code"
[ "$(sha256sum <"$E2E_DIR/prog/yorla")" = "$before" ] || e2e_fail "the program file changed"
settings="$E2E_DIR/home/.config/yorla/settings"
[ -f "$settings" ] || e2e_fail "no settings file at ~/.config/yorla/settings"
[ "$(stat -c %u "$settings")" = 65534 ] || e2e_fail "the settings file is not the user's own"
grep -qa "Right margin:      60" "$settings" || e2e_fail "the margin is not in the settings file"

e2e_shell_command "clear"
start_as_nobody again.txt
open_options
e2e_wait_for "Insert            OFF"
e2e_wait_for "Right margin:      60"
e2e_keys Escape Escape
e2e_wait_for "ESC for pulldown menu"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the second run ended with $code"
echo "PASS"
