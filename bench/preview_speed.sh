#!/usr/bin/env bash
# The print preview's speed as a user sees it, in tmux (character cells): a 10-page text, the
# time from ^K P to page 1 on the screen, and from each PgDn to the next page; then the editor's
# resident memory while it waits for a key (VmRSS), which the preview must not raise.
#
#   bench/preview_speed.sh [BUILD_DIR]      default: build
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
[ -x "$build/yorla" ] || { echo "no yorla in $build (make build)" >&2; exit 1; }
dir=$(mktemp -d)
sock="yorla-preview-bench-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT
# Ten pages of 60 lines, the new page marker between them; the editor's own form.
awk -v out="$dir/ten.txt" 'BEGIN {
  for (p = 1; p <= 10; p++) {
    for (l = 1; l <= 60; l++) printf "Page %d, line %d: the quick brown fox jumps over the lazy dog.\r\n", p, l > out
    if (p < 10) printf "\027" > out
  }
  printf "\r\n\032\032" > out
}'
now_ms() { date +%s%3N; }
screen() { tmux -L "$sock" capture-pane -p -t b; }
wait_for() {  # prints the milliseconds until the screen shows $1
  local start=$(now_ms)
  until screen | grep -qF -- "$1"; do
    [ $(( $(now_ms) - start )) -lt 10000 ] || { echo "never showed $1" >&2; exit 1; }
    sleep 0.005
  done
  echo $(( $(now_ms) - start ))
}
tmux -L "$sock" -f /dev/null new-session -d -s b -x 80 -y 25 -c "$dir" \
  "env TERM=xterm-256color '$build/yorla' ten.txt; sleep 60"
wait_for "Yorla" >/dev/null
tmux -L "$sock" send-keys -t b Space
wait_for "Page 1, line 1" >/dev/null
sleep 0.5
pid=$(pgrep -n -f "$build/yorla ten.txt" || true)
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$pid/status"; }
[ -n "$pid" ] && echo "idle VmRSS before the preview: $(rss) KiB"
tmux -L "$sock" send-keys -t b C-k p
echo "^K P to page 1: $(wait_for 'Page 1 of 10') ms"
for n in 2 3 4 5 6 7 8 9 10; do
  tmux -L "$sock" send-keys -t b PgDn
  echo "PgDn to page $n: $(wait_for "Page $n of 10") ms"
done
tmux -L "$sock" send-keys -t b Escape
wait_for "Page 1, line 1" >/dev/null
sleep 0.5
[ -n "$pid" ] && echo "idle VmRSS after the preview: $(rss) KiB"
