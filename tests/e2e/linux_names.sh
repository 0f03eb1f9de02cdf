#!/usr/bin/env bash
# Linux names, as a user meets them: `yorla Заметки.txt` shows the name in its own letters, and
# yorla as git's editor (EDITOR=yorla git commit in a scratch repository): the message typed in
# Russian above git's template arrives in the commit as typed, with no question on the way.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
command -v git >/dev/null || { echo "skipped: git is not installed"; exit 0; }
e2e_shell

printf 'Купить хлеб\n' >"$E2E_DIR/Заметки.txt"
e2e_run Заметки.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "Купить хлеб"
[[ "$(e2e_row 1)" == "File: Заметки.txt UTF-8 "* ]] || e2e_fail "header: $(e2e_row 1)"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "ended with $code"

# A scratch repository with one file staged; git starts yorla on .git/COMMIT_EDITMSG.
repo="$E2E_DIR/repo"
git init -q "$repo" || e2e_fail "git init"
printf 'x\n' >"$repo/x.txt"
git -C "$repo" add x.txt
e2e_shell_command "cd repo"
tmux -L "$E2E_SOCKET" send-keys -t e2e -l "clear; EDITOR='$E2E_YORLA' GIT_AUTHOR_NAME=a GIT_AUTHOR_EMAIL=a@b GIT_COMMITTER_NAME=a GIT_COMMITTER_EMAIL=a@b git commit; echo EXIT=\$?"
tmux -L "$E2E_SOCKET" send-keys -t e2e Enter
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "# Please enter the commit message"
# The template's tab is told on row 1, not asked about: typing goes straight into the text.
e2e_type "Исправлена опечатка в заметках"
e2e_wait_for "Исправлена опечатка в заметках"
[[ "$(e2e_row 1)" == "File: .git/COMMIT_EDITMSG"* ]] || e2e_fail "header: $(e2e_row 1)"
e2e_keys C-k s
e2e_wait_for "Saved: "
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "git commit ended with $code"
message=$(git -C "$repo" log -1 --format=%B)
[ "$message" = "Исправлена опечатка в заметках" ] || e2e_fail "the commit's message: '$message'"
echo "PASS"
