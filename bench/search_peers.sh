#!/usr/bin/env bash
# Yorla's ^Q F beside the search of vim, nano, joe and ne on the same generated prose
# (bench/file_texts.py: Russian and English lines of 40-80 characters, UTF-8 for the others and
# Yorla's own encoding for Yorla), with one line added at the end holding the only "zebra".
#
#   bench/search_peers.sh [BUILD_DIR] [MEGABYTES]     defaults: build, 100
#   EDITORS="yorla yorla-U vim" bench/search_peers.sh  only these
#   MODE=replace bench/search_peers.sh                 replace all "winter" by "summer" instead
#   MODE=regex bench/search_peers.sh                   a regular expression, [0-9]{4}-[0-9]{2}
#   MODE=regex-replace bench/search_peers.sh           replace all w(inter) by W\1 (a group)
#
# For each editor, in a tmux pane of 80 x 25: the file is opened; once its first line shows, the
# search for "zebra" from the top is typed, and the figure is the time from its last key until the
# last line shows in the pane (so it includes the editor's redraw and tmux's, a few ms). yorla-U
# is Yorla with the option U (ignore case); the peers search as they do by default. An editor
# that is not installed is skipped. Figures go to stdout as a table.
#
# MODE=replace: every "winter" of the text (the last line holds one too) replaced by "summer"
# without questions, from the top: Yorla's ^Q A with GN, vim's :%s///g, nano's ^\ with All,
# joe's ^K F with R and Rest, ne's ^R with All. The figure is the time from the last key until
# the editor shows it is done (the last line replaced, or its count of replacements).
#
# MODE=regex: a search from the top for [0-9]{4}-[0-9]{2}, found only on the last line, in each
# editor's syntax (Yorla's R, vim's \v, nano's M-R, ne's ^_ without intervals). MODE=regex-replace:
# every w(inter) replaced by W\1 through the group (Yorla's GNR, vim's :%s, nano's M-R with All;
# ne has no replace with groups and is skipped).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
mb=${2:-100}
yorla=$(readlink -f "$build/yorla")
[ -x "$yorla" ] || { echo "no yorla binary in $build" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/yorla-search.XXXXXX")
sock="yorla-search-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

mode=${MODE:-find}
last="The end of the text, with zebra stripes."
[ "$mode" != find ] && last="The end of the text, with winter zebra stripes, 2027-01-03."
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
pane() { tmux -L "$sock" capture-pane -p -t bench 2>/dev/null || true; }
send() { tmux -L "$sock" send-keys -t bench "$@"; }
wait_screen() {  # text, limit in seconds, E for an extended regular expression
  local limit=$(( $(date +%s) + $2 ))
  until pane | grep -q${3:-F} -- "$1"; do
    [ "$(date +%s)" -lt "$limit" ] || return 1
    sleep 0.001
  done
}

# Each editor's search: everything up to the last key, then the last key itself, and what shows
# that it is done.
prepare_yorla() { send C-q f; wait_screen "Find:" 10; send -l zebra; send Enter; wait_screen "Options:" 10; }
last_yorla() { send Enter; }
prepare_yorla-U() { prepare_yorla; send -l u; }
last_yorla-U() { send Enter; }
prepare_vim() { send -l /zebra; }
last_vim() { send Enter; }
prepare_nano() { send C-w; sleep 0.3; send -l zebra; }
last_nano() { send Enter; }
prepare_joe() { send C-k f; sleep 0.3; send -l zebra; send Enter; sleep 0.3; }
last_joe() { send Enter; }
prepare_ne() { send C-f; sleep 0.3; send -l zebra; }
last_ne() { send Enter; }
done_find() { echo "zebra stripes"; }

# The replace all.
replace_prepare_yorla() {
  send C-q a; wait_screen "Find:" 10; send -l winter; send Enter; wait_screen "Replace:" 10
  send -l summer; send Enter; wait_screen "Options:" 10; send -l gn
}
replace_last_yorla() { send Enter; }
replace_prepare_vim() { send -l ':%s/winter/summer/g'; }
replace_last_vim() { send Enter; }
replace_prepare_nano() {
  send 'C-\'; sleep 0.3; send -l winter; send Enter; sleep 0.3; send -l summer; send Enter
  wait_screen "Replace this instance" 30
}
replace_last_nano() { send a; }
replace_prepare_joe() {
  send C-k f; sleep 0.3; send -l winter; send Enter; sleep 0.3; send r Enter; sleep 0.3
  send -l summer; send Enter; wait_screen "(R)est" 30
}
replace_last_joe() { send r; }
replace_prepare_ne() {
  send C-r; sleep 0.3; send -l winter; send Enter; sleep 0.3; send -l summer; send Enter
  wait_screen "Replace (Yes" 30
}
replace_last_ne() { send a; }
# The regular-expression search and replace.
regex_prepare_yorla() {
  send C-q f; wait_screen "Find:" 10; send -l '[0-9]{4}-[0-9]{2}'; send Enter; wait_screen "Options:" 10
  send -l r
}
regex_last_yorla() { send Enter; }
regex_prepare_vim() { send -l '/\v[0-9]{4}-[0-9]{2}'; }
regex_last_vim() { send Enter; }
regex_prepare_nano() { send C-w; sleep 0.3; send M-r; sleep 0.3; send -l '[0-9]{4}-[0-9]{2}'; }
regex_last_nano() { send Enter; }
regex_prepare_ne() { send C-_; sleep 0.3; send -l '[0-9][0-9][0-9][0-9]-[0-9][0-9]'; }
regex_last_ne() { send Enter; }
done_regex() { echo "2027-01-03"; }
regex-replace_prepare_yorla() {
  send C-q a; wait_screen "Find:" 10; send -l 'w(inter)'; send Enter; wait_screen "Replace:" 10
  send -l 'W\1'; send Enter; wait_screen "Options:" 10; send -l gnr
}
regex-replace_last_yorla() { send Enter; }
regex-replace_prepare_vim() { send -l ':%s/w\(inter\)/W\1/g'; }
regex-replace_last_vim() { send Enter; }
regex-replace_prepare_nano() {
  send 'C-\'; sleep 0.3; send M-r; sleep 0.3; send -l 'w(inter)'; send Enter; sleep 0.3
  send -l 'W\1'; send Enter; wait_screen "Replace this instance" 30
}
regex-replace_last_nano() { send a; }
done_regex-replace() {
  case $1 in
    nano) echo "Replaced [0-9]+ occurrences" ;;
    *) echo "Winter zebra stripes" ;;
  esac
}

done_replace() {
  case $1 in
    nano) echo "Replaced [0-9]+ occurrences" ;;
    ne) echo "[0-9]+ replacements made" ;;
    *) echo "summer zebra stripes" ;;
  esac
}

python3 "$here/bench/file_texts.py" "$here/data/charset.txt" "$mb" "$work/text.utf8" \
  "$work/text.yorla"
echo "$last" >> "$work/text.utf8"
echo "$last" >> "$work/text.yorla"
first=$(head -n 1 "$work/text.utf8" | cut -c1-24)
echo
if [ "$mode" = regex ]; then
  echo "== $mb MB of UTF-8 text ($(wc -l < "$work/text.utf8") lines): [0-9]{4}-[0-9]{2} from the top, on the last line"
  printf '%-8s %10s %10s\n' editor "file B" "search ms"
elif [ "$mode" != find ]; then
  echo "== $mb MB of UTF-8 text ($(wc -l < "$work/text.utf8") lines, $(grep -o winter "$work/text.utf8" | wc -l) winter): replace all from the top"
  printf '%-8s %10s %10s\n' editor "file B" "replace ms"
else
  echo "== $mb MB of UTF-8 text ($(wc -l < "$work/text.utf8") lines): a search from the top for the last line"
  printf '%-8s %10s %10s\n' editor "file B" "search ms"
fi
pre=""
[ "$mode" != find ] && pre="${mode}_"
for name in ${EDITORS:-yorla yorla-U vim nano joe ne}; do
  mkdir -p "$work/$name"
  case $name in
    yorla|yorla-U) cp "$work/text.yorla" "$work/$name/text.txt"; cmd=("$yorla" text.txt) ;;
    vim) cp "$work/text.utf8" "$work/$name/text.txt"; cmd=(vim -u NONE -i NONE -n text.txt) ;;
    nano) cp "$work/text.utf8" "$work/$name/text.txt"; cmd=(nano --ignorercfiles text.txt) ;;
    joe) cp "$work/text.utf8" "$work/$name/text.txt"; cmd=(joe text.txt) ;;
    ne) cp "$work/text.utf8" "$work/$name/text.txt"; cmd=(ne text.txt) ;;
    *) echo "$name: unknown" >&2; continue ;;
  esac
  command -v "${cmd[0]}" >/dev/null || { echo "$name: not installed, skipped" >&2; continue; }
  if [ "$mode" != find ] && [ "$name" = yorla-U ]; then continue; fi
  if ! declare -F "${pre}prepare_$name" >/dev/null; then echo "$name: no $mode here, skipped" >&2; continue; fi
  tmux -L "$sock" kill-server 2>/dev/null || true
  tmux -L "$sock" -f /dev/null new-session -d -s bench -x 80 -y 25 -c "$work/$name" "exec ${cmd[*]}"
  tmux -L "$sock" set-option -g status off >/dev/null
  if [[ $name == yorla* ]]; then
    wait_screen "Press any key" 30 || { echo "$name: no title box" >&2; continue; }
    send Enter
  fi
  wait_screen "$first" 120 || { echo "$name: the first line never showed" >&2; continue; }
  sleep 0.5
  "${pre}prepare_$name"
  t0=$(now_ms)
  "${pre}last_$name"
  if wait_screen "$("done_$mode" "$name")" 300 E; then
    printf '%-8s %10s %10d\n' "$name" "$(stat -c %s "$work/$name/text.txt")" $(( $(now_ms) - t0 ))
  else
    echo "$name: the last line never showed" >&2
  fi
  tmux -L "$sock" kill-server 2>/dev/null || true
done
