#!/usr/bin/env bash
# yorla-render on real printer streams, made here with Ghostscript's dot-matrix drivers, and on a
# stream of random bytes (a binary file sent to the printer):
#   dense page   one A4 page of grey bands and small text through eps9high (9 pins, 240 x 216
#                dots per inch, every band three passes);
#   manual       the first 36 pages of ld's manual (groff) through eps9mid (9 pins) and lq850
#                (24 pins, 360 dots per inch);
#   random       4 MiB of random bytes (the same ones every run).
# For each: the time to the PDF, the peak memory (GNU time's maximum resident size), the PDF's
# size and its pages; the dense page also with --png. A second yorla-render (BEFORE=path) is
# measured beside the built one, for figures before and after a change.
#
#   bench/escp_streams.sh [BUILD_DIR]      BEFORE=/path/to/old/yorla-render bench/escp_streams.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
render=$(readlink -f "$build/yorla-render")
[ -x "$render" ] || { echo "no yorla-render in $build (make build)" >&2; exit 1; }
"$here/tools/install-deps" bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gs_page() {  # DEVICE IN OUT [gs options]
  gs -q -dBATCH -dNOPAUSE -dSAFER -sPAPERSIZE=a4 -sDEVICE="$1" -sOutputFile="$3" "${@:4}" "$2"
}

cat >"$work/dense.ps" <<'EOF'
%!PS
0 1 59 { /i exch def i 60 div setgray 0 i 14 mul 595 14 rectfill } for
0 setgray /Times-Roman findfont 11 scalefont setfont
20 -12 842 { /y exch def 30 y moveto (The quick brown fox jumps over the lazy dog 0123456789) show } for
showpage
EOF
gs_page eps9high "$work/dense.ps" "$work/dense.prn"
manual=$(man -w ld 2>/dev/null || true)
if [ -n "$manual" ]; then
  zcat -f "$manual" | groff -man -Tps >"$work/manual.ps" 2>/dev/null
  gs_page eps9mid "$work/manual.ps" "$work/manual-9.prn" -dLastPage=36
  gs_page lq850 "$work/manual.ps" "$work/manual-24.prn" -dLastPage=36
else
  echo "no manual page of ld: the manual is left out" >&2
fi
python3 -c "import random, sys; random.seed(41); sys.stdout.buffer.write(random.randbytes(4 << 20))" \
  >"$work/random.prn"

measure() {  # PROGRAM NAME STREAM [options]
  local program=$1 name=$2 stream=$3
  shift 3
  rm -rf "$work/out.pdf" "$work/png"
  /usr/bin/time -f "%e %M" -o "$work/time" timeout 900 "$program" "$@" "$stream" \
    "$work/out.pdf" >/dev/null 2>&1 || true
  read -r seconds kb <"$work/time"
  local pages size
  pages=$(pdfinfo "$work/out.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
  size=$(stat -c %s "$work/out.pdf" 2>/dev/null || echo 0)
  printf '| %-26s | %-6s | %7s s | %7d MB | %9s MB | %6s |\n' "$name" "$label" "$seconds" \
    $((kb / 1024)) "$(awk -v b="$size" 'BEGIN { printf "%.2f", b / 1048576 }')" "${pages:-?}"
}

printf '| %-26s | %-6s | %9s | %10s | %12s | %6s |\n' stream build time "peak memory" PDF pages
echo "|----------------------------|--------|-----------|------------|--------------|--------|"
for program in ${BEFORE:+"$BEFORE"} "$render"; do
  label=after
  [ "$program" != "${BEFORE:-}" ] || label=before
  measure "$program" "dense page (eps9high)" "$work/dense.prn"
  measure "$program" "dense page, --png" "$work/dense.prn" --png "$work/png"
  if [ -n "$manual" ]; then
    measure "$program" "manual, 36 pages (eps9mid)" "$work/manual-9.prn"
    measure "$program" "manual, 36 pages (lq850)" "$work/manual-24.prn"
  fi
  measure "$program" "4 MiB of random bytes" "$work/random.prn"
done
