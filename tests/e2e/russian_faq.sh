# The Russian Debian FAQ (268 KB of UTF-8 with "…" and "©"), as a user meets it: opened readable,
# "…" found with ^Q F typed as itself, one word fixed, saved; `cmp` then shows one difference.
set -u
source "$(dirname "$0")/lib/tmux.sh"
FAQ=/usr/share/doc/debian/FAQ/debian-faq.ru.txt.gz
[ -e "$FAQ" ] || { echo "SKIP: $FAQ is missing: install debian-faq-ru"; exit 77; }
e2e_init "$1"
zcat "$FAQ" >"$E2E_DIR/faq.txt"
cp "$E2E_DIR/faq.txt" "$E2E_DIR/faq.orig"
e2e_shell

e2e_run faq.txt
e2e_wait_for "Press any key"
e2e_keys Enter
e2e_wait_for "Часто задаваемые вопросы о Debian GNU/Linux"
e2e_row 1 | grep -qF "UTF-8" || e2e_fail "the header does not show the UTF-8 form: $(e2e_row 1)"
# The first "…" of the file, typed as itself in the find prompt.
e2e_keys C-q f
e2e_wait_for "Find:"
e2e_type "Slackware/…"
e2e_keys Enter
e2e_wait_for "Options:"
e2e_keys Enter
e2e_wait_for "RedHat/Slackware/… Linux?"
# One word fixed: "Linux" after it written "linux" (the L deleted, l typed in its place).
e2e_keys Right C-g
e2e_wait_for "Slackware/… inux?"
e2e_type "l"
e2e_wait_for "Slackware/… linux?"
e2e_keys C-k s
e2e_wait_gone "Writing the file"
e2e_keys C-k x
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "the run ended with exit code $code"
# cmp shows one difference: the letter.
diffs=$(cmp -l "$E2E_DIR/faq.orig" "$E2E_DIR/faq.txt" 2>&1)
[ "$(printf '%s\n' "$diffs" | wc -l)" = 1 ] || e2e_fail "cmp shows more than one difference: $(printf '%s\n' "$diffs" | head -5)"
[ "$(echo $diffs | awk '{print $2, $3}')" = "114 154" ] || e2e_fail "the difference is not L to l: $diffs"
echo "PASS"
