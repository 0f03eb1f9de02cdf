#!/usr/bin/env bash
# Yorla's ^Q F beside the search of vim, nano, joe and ne on the same generated prose
# (bench/file_texts.py: Russian and English lines of 40-80 characters, UTF-8 for the others and
# Yorla's own encoding for Yorla), with one line added at the end holding the only "zebra".
#
#   bench/search_peers.sh [BUILD_DIR] [MEGABYTES]     defaults: build, 100
#   EDITORS="yorla yorla-U vim" bench/search_peers.sh  only these
#
# For each editor, in a tmux pane of 80 x 25: the file is opened; once its first line shows, the
# search for "zebra" from the top is typed, and the figure is the time from its last key until the
# last line shows in the pane (so it includes the editor's redraw and tmux's, a few ms). yorla-U
# is Yorla with the option U (ignore case); the peers search as they do by default. An editor
# that is not installed is skipped. Figures go to stdout as a table.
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

last="The end of the text, with zebra stripes."
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
pane() { tmux -L "$sock" capture-pane -p -t bench 2>/dev/null || true; }
send() { tmux -L "$sock" send-keys -t bench "$@"; }
wait_screen() {  # text, limit in seconds
  local limit=$(( $(date +%s) + $2 ))
  until pane | grep -qF -- "$1"; do
    [ "$(date +%s)" -lt "$limit" ] || return 1
    sleep 0.001
  done
}

# Each editor's search: everything up to the last key, then the last key itself.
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

python3 "$here/bench/file_texts.py" "$here/data/charset.txt" "$mb" "$work/text.utf8" \
  "$work/text.yorla"
echo "$last" >> "$work/text.utf8"
echo "$last" >> "$work/text.yorla"
first=$(head -n 1 "$work/text.utf8" | cut -c1-24)
echo
echo "== $mb MB of UTF-8 text ($(wc -l < "$work/text.utf8") lines): a search from the top for the last line"
printf '%-8s %10s %10s\n' editor "file B" "search ms"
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
  tmux -L "$sock" kill-server 2>/dev/null || true
  tmux -L "$sock" -f /dev/null new-session -d -s bench -x 80 -y 25 -c "$work/$name" "exec ${cmd[*]}"
  tmux -L "$sock" set-option -g status off >/dev/null
  if [[ $name == yorla* ]]; then
    wait_screen "Press any key" 30 || { echo "$name: no title box" >&2; continue; }
    send Enter
  fi
  wait_screen "$first" 120 || { echo "$name: the first line never showed" >&2; continue; }
  sleep 0.5
  "prepare_$name"
  t0=$(now_ms)
  "last_$name"
  if wait_screen "zebra stripes" 120; then
    printf '%-8s %10s %10d\n' "$name" "$(stat -c %s "$work/$name/text.txt")" $(( $(now_ms) - t0 ))
  else
    echo "$name: the last line never showed" >&2
  fi
  tmux -L "$sock" kill-server 2>/dev/null || true
done
