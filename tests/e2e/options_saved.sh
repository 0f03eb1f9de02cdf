# Options saved into the program file, as a new user would: in a copy of the built program
# directory, the right margin set to 60 and word wrap turned off from the Options menu, Save
# settings (asked, and answered Y), the copy started again: the Options menu shows both, typing past column 60 does not
# wrap, and the rewritten program still starts and keeps its run bit.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"

mkdir "$E2E_DIR/prog"
cp "$E2E_YORLA" "$E2E_DIR/prog/yorla"
cp "$(dirname "$E2E_YORLA")"/Yorla.* "$E2E_DIR/prog/"
E2E_YORLA="$E2E_DIR/prog/yorla"
e2e_shell

open_options() {
  e2e_keys Escape
  e2e_wait_for "ESC to exit menu"
  e2e_type o
  e2e_wait_for "Save settings"
}

e2e_run new.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "File is new. Continue (Y/N): "
e2e_type y
e2e_wait_gone "File is new"
open_options
e2e_type r
e2e_wait_for "New right margin: "
e2e_keys BSpace BSpace
e2e_type 60
e2e_keys Enter
e2e_wait_for "Right margin:      60"
e2e_type w
e2e_wait_for "Word wrap         OFF"
e2e_type s
e2e_wait_for "Save settings (Y/N)?"  # asked first
start=$SECONDS
e2e_type y
e2e_wait_gone "Save settings"  # Save settings closes the menu
echo "Save settings took about $((SECONDS - start)) s"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the first run ended with $code"
[ -x "$E2E_DIR/prog/yorla" ] || e2e_fail "the rewritten program lost its run bit"

e2e_shell_command "clear"
e2e_run again.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "File is new. Continue (Y/N): "
e2e_type y
e2e_wait_gone "File is new"
open_options
e2e_wait_for "Right margin:      60"
e2e_wait_for "Word wrap         OFF"
e2e_keys Escape Escape
e2e_wait_for "ESC for pulldown menu"
line=$(printf 'word%.0s ' $(seq 1 16))  # 80 characters
e2e_type "$line"
e2e_wait_for "Col:   81"
e2e_wait_for "Line:    1"
e2e_keys C-k x
e2e_wait_for "Save Changes (Y/N)?"
e2e_type n
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the second run ended with $code"
echo "PASS"
