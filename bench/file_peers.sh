#!/usr/bin/env bash
# Yorla beside the editors a user would pick instead (vim, nano, joe, jstar, micro, ne) on the
# same generated texts: prose lines of 40-80 characters, Russian and English mixed, as UTF-8 for
# the others and for "yorla-utf8", and in Yorla's own encoding for "yorla" (so that file is
# smaller: one byte a Russian letter).
#
#   bench/file_peers.sh [BUILD_DIR] [MEGABYTES...]     defaults: build, 1 10 100 300
#   EDITORS="yorla yorla-utf8 vim" bench/file_peers.sh ...   only these editors
#   YORLA_BEFORE=OTHER_BUILD_DIR bench/file_peers.sh ...     also that build's Yorla, in both forms
#                                                            ("before", "before-utf8"), in the run
#
# For each editor and text, in a tmux pane of 80 x 25:
#   first screen  from starting the editor until the file's first line shows in the pane (for
#                 Yorla this includes its title box and the key that dismisses it);
#   peak memory   VmHWM of the editor's process after the save, and its ratio to the file size;
#   save          from the save keys after a one-character change until the last write of the file
#                 (its modification time; Yorla's save includes its backup copy, vim's its backup);
#   end           on a pseudo-terminal of its own (bench/key_latency.py), from the jump to the end
#                 of the text (^Q C, vim's G, ...) until the editor's last output;
#   key           then one character typed there, until the editor's last output.
# Every peer runs with its defaults as a user has them (vim with its swap file and its defaults).
# Missing peers are installed by tools/install-deps bench. Figures go to stdout as a table.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10 100 300)
yorla=$(readlink -f "$build/yorla")
[ -x "$yorla" ] || { echo "no yorla binary in $build" >&2; exit 1; }
earlier=  # the other build's yorla
if [ -n "${YORLA_BEFORE:-}" ]; then
  earlier=$(readlink -f "$YORLA_BEFORE/yorla")
  [ -x "$earlier" ] || { echo "no yorla binary in $YORLA_BEFORE" >&2; exit 1; }
fi

"$here/tools/install-deps" bench

work=$(mktemp -d "${TMPDIR:-/tmp}/yorla-peers.XXXXXX")
# Yorla's journals of unsaved changes (an editor is killed with its change unsaved) go with the
# run, not into the user's own state directory.
export XDG_STATE_HOME="$work/state"
sock="yorla-peers-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
pane() { tmux -L "$sock" capture-pane -p -t bench 2>/dev/null || true; }
wait_screen() {  # text, limit in seconds
  local limit=$(( $(date +%s) + $2 ))
  until pane | grep -qF -- "$1"; do
    [ "$(date +%s)" -lt "$limit" ] || return 1
    sleep 0.002
  done
}
mtime_ns() { stat -c '%.9Y' "$1" | tr -d .; }

# Waits until the file's modification time has changed and then stayed put for a second;
# prints the last modification time in milliseconds.
wait_saved() {
  local file=$1 before=$2 limit=$(( $(date +%s) + 120 )) last stable=0
  until [ "$(mtime_ns "$file")" != "$before" ]; do
    [ "$(date +%s)" -lt "$limit" ] || return 1
    sleep 0.005
  done
  last=$(mtime_ns "$file")
  while [ $stable -lt 100 ]; do
    sleep 0.01
    local m
    m=$(mtime_ns "$file")
    if [ "$m" = "$last" ]; then stable=$((stable + 1)); else last=$m; stable=0; fi
  done
  echo $(( last / 1000000 ))
}

# run NAME FILE FIRST_LINE_TEXT START_COMMAND... ; the save keys come from save_prep_NAME and
# save_last_NAME.
run() {
  local name=$1 file=$2 key=$3
  shift 3
  local t0 t1 pid hwm before t2 saved size
  tmux -L "$sock" kill-server 2>/dev/null || true
  t0=$(now_ms)
  tmux -L "$sock" -f /dev/null new-session -d -s bench -x 80 -y 25 -c "$(dirname "$file")" \
    "exec $*"
  tmux -L "$sock" set-option -g status off >/dev/null
  if [ "${name%-utf8}" = yorla ] || [ "${name%-utf8}" = before ]; then
    wait_screen "Press any key" 30 || { echo "$name: no title box" >&2; return; }
    tmux -L "$sock" send-keys -t bench Enter
  fi
  if ! wait_screen "$key" 120; then
    echo "$name: the first line never showed" >&2
    return
  fi
  t1=$(now_ms)
  pid=$(tmux -L "$sock" display-message -p -t bench '#{pane_pid}')
  sleep 0.3
  size=$(stat -c %s "$file")
  before=$(mtime_ns "$file")
  "save_prep_$name"
  sleep 0.3
  t2=$(now_ms)  # before the last key: a quick save can end before tmux returns from sending it
  "save_last_$name"
  if saved=$(wait_saved "$file" "$before"); then saved=$((saved - t2)); else saved="-"; fi
  # The file's time has the kernel's coarse clock: a save within its tick may look early.
  [ "$saved" = "-" ] || [ "$saved" -ge 0 ] || saved=0
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  tmux -L "$sock" kill-server 2>/dev/null || true
  rm -f "$(dirname "$file")"/.*.sw?  # vim's swap file, kept when it was killed
  local settle keys
  settle=$(awk -v s="$size" 'BEGIN { v = s / 30e6; print v < 2 ? 2 : v }')
  keys=$(python3 "$here/bench/key_latency.py" "$name" "$file" "$settle" -- "$@" || echo "- -")
  rm -f "$(dirname "$file")"/.*.sw?
  printf '%-10s %9s %12d %12d %10.2f %10s %8s %8s\n' "$name" "$size" $((t1 - t0)) $((hwm / 1024)) \
    "$(awk -v h="$hwm" -v s="$size" 'BEGIN { print h * 1024 / s }')" "$saved" $keys
}

send() { tmux -L "$sock" send-keys -t bench "$@"; }
# The save: a change and whatever the save asks first, then its last key, which is timed.
save_prep_yorla() { send x; }
save_last_yorla() { send C-k s; }
save_prep_vim() { send i x Escape; }
save_last_vim() { send : w Enter; }
save_prep_nano() { send x; send C-o; }
save_last_nano() { send Enter; }
save_prep_joe() { send x; send C-k d; }
save_last_joe() { send Enter; }
save_prep_yorla-utf8() { save_prep_yorla; }
save_last_yorla-utf8() { save_last_yorla; }
save_prep_before() { save_prep_yorla; }
save_last_before() { save_last_yorla; }
save_prep_before-utf8() { save_prep_yorla; }
save_last_before-utf8() { save_last_yorla; }
save_prep_ne() { send x; }
save_last_ne() { send C-s; }
save_prep_jstar() { send x; send C-k s; }
save_last_jstar() { send Enter; }
save_prep_micro() { send x; }
save_last_micro() { send C-s; }

for mb in "${sizes[@]}"; do
  python3 "$here/bench/file_texts.py" "$here/data/charset.txt" "$mb" "$work/text.utf8" \
    "$work/text.yorla"
  key=$(head -n 1 "$work/text.utf8" | cut -c1-24)
  echo
  echo "== $mb MB of UTF-8 text ($(wc -l < "$work/text.utf8") lines)"
  printf '%-10s %9s %12s %12s %10s %10s %8s %8s\n' editor "file B" "screen ms" "peak MiB" "x file" \
    "save ms" "end ms" "key ms"
  for name in ${EDITORS:-${earlier:+before before-utf8 }yorla yorla-utf8 vim nano joe jstar micro ne}; do
    mkdir -p "$work/$name"
    rm -f "$work/$name"/* "$work/$name"/.*.sw?
    case $name in
      yorla) cp "$work/text.yorla" "$work/$name/text.txt"; cmd=("$yorla" text.txt) ;;
      yorla-utf8) cp "$work/text.utf8" "$work/$name/text.txt"; cmd=("$yorla" text.txt) ;;
      before) cp "$work/text.yorla" "$work/$name/text.txt"; cmd=("$earlier" text.txt) ;;
      before-utf8) cp "$work/text.utf8" "$work/$name/text.txt"; cmd=("$earlier" text.txt) ;;
      jstar) cp "$work/text.utf8" "$work/$name/text.txt"; cmd=(jstar text.txt) ;;
      micro) cp "$work/text.utf8" "$work/$name/text.txt"; cmd=(micro text.txt) ;;
      vim) cp "$work/text.utf8" "$work/$name/text.txt"; cmd=(vim text.txt) ;;
      nano) cp "$work/text.utf8" "$work/$name/text.txt"; cmd=(nano text.txt) ;;
      joe) cp "$work/text.utf8" "$work/$name/text.txt"; cmd=(joe text.txt) ;;
      ne) cp "$work/text.utf8" "$work/$name/text.txt"; cmd=(ne text.txt) ;;
    esac
    command -v "${cmd[0]}" >/dev/null || { echo "$name: not installed" >&2; continue; }
    run "$name" "$work/$name/text.txt" "$key" "${cmd[@]}"
  done
done
