# A letter with one English and one Russian typing error, corrected as a new user would with
# Debian's dictionaries: ^Q L finds "wrld", a suggestion is chosen, the search goes on to
# "провеока", ESC stops there, ^Q L again and a suggestion; the saved file holds the corrected
# words. Then ^O S marks a misspelt word on the real terminal in its own colour.
set -u
source "$(dirname "$0")/lib/tmux.sh"
for d in ru_RU en_US; do
  if [ ! -f "/usr/share/hunspell/$d.dic" ] && [ ! -f "/usr/share/myspell/dicts/$d.dic" ]; then
    echo "SKIP: no $d dictionary (Debian: hunspell-ru, hunspell-en-us)"
    exit 77
  fi
done
e2e_init "$1"
e2e_shell

# The number the open spelling box gives the suggestion $1.
choice() {
  e2e_screen | sed -n "s/^.*║ *\([1-9]\) $1 *║.*$/\1/p" | head -n 1
}

e2e_run --dos letter.txt
e2e_wait_for "Press any key"
e2e_keys Space
e2e_wait_for "File is new. Continue (Y/N): "
e2e_type y
e2e_wait_gone "File is new"
e2e_type "Hello wrld,"
e2e_keys Enter
e2e_type "это провеока."
e2e_wait_for "это провеока."
e2e_keys C-q r
e2e_wait_for "Line:    1 Col:    1"

e2e_keys C-q l
e2e_wait_for "Unknown word: wrld"
n=$(choice world)
[ -n "$n" ] || e2e_fail "world is not among the suggestions"
e2e_type "$n"
e2e_wait_for "Unknown word: провеока"
e2e_wait_for "Hello world,"
e2e_keys Escape
e2e_wait_gone "Unknown word"
e2e_wait_for "Line:    2 Col:    5"

e2e_keys C-q l
e2e_wait_for "Unknown word: провеока"
n=$(choice проверка)
[ -n "$n" ] || e2e_fail "проверка is not among the suggestions"
e2e_type "$n"
e2e_wait_for "No more misspellings found"
e2e_keys Escape
e2e_wait_gone "No more misspellings found"
e2e_wait_for "это проверка."

e2e_keys C-k s
e2e_wait_gone "Writing the file"

# The marks: a misspelt word typed on a new line is drawn in bright red.
e2e_keys C-q c Enter
e2e_type "good wrld"
e2e_keys C-o s
start=$SECONDS
until tmux -L "$E2E_SOCKET" capture-pane -p -e -t e2e | grep -qE $'\e\\[[0-9;]*91[0-9;]*mwrld'; do
  [ $((SECONDS - start)) -lt "$E2E_TIMEOUT" ] || e2e_fail "wrld is not marked"
  sleep 0.1
done
if tmux -L "$E2E_SOCKET" capture-pane -p -e -t e2e | grep -qE $'\e\\[[0-9;]*91[0-9;]*mgood'; then
  e2e_fail "good is marked"
fi

e2e_keys C-k x
e2e_wait_for "Save Changes (Y/N)?"
e2e_type n
code=$(e2e_wait_exit)
[ "$code" = 0 ] || e2e_fail "yorla ended with exit code $code"
# "Hello world," CR LF, then "это проверка." in the editor's codes, and the end bytes.
want="48656c6c6f20776f726c642c0d0aefe4e020e1e2e0a3a6e2aca12e1a1a"
got=$(e2e_hex "$E2E_DIR/letter.txt")
[ "$got" = "$want" ] || e2e_fail "letter.txt holds $got"
echo "spelling letter: ok"
