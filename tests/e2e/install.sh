#!/usr/bin/env bash
# Installing into a fresh prefix gives the program with its support files and font licences, the
# yorla and yorla-render commands and the manual page, which renders without warnings; the
# command line's own answers (-h, -V, -, extra names) come from the installed program.
set -u
yorla=$(readlink -f "$1")
build=$(dirname "$yorla")
prefix=$(mktemp -d "${TMPDIR:-/tmp}/yorla-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

log=$(cmake --install "$build" --prefix "$prefix" 2>&1) || fail "cmake --install: $log"
libdir=$(dirname "$(find "$prefix" -path '*/yorla/yorla' -type f | head -n 1)")
[ -n "$libdir" ] && [ -x "$libdir/yorla" ] || fail "no program installed: $log"
for f in Yorla.msg Yorla.fnk Yorla.p9 Yorla.p24 LICENSE-Terminus.txt LICENSE-misc-fixed.txt \
         LICENSE-Schumacher-Clean.txt; do
  [ -f "$libdir/$f" ] || fail "$f is not installed beside the program"
  grep -qF "$f" <<<"$log" || fail "the install does not list $f"
done
[ -L "$prefix/bin/yorla" ] || fail "no bin/yorla link"
[ "$(readlink -f "$prefix/bin/yorla")" = "$libdir/yorla" ] || fail "bin/yorla leads elsewhere"
page=$(find "$prefix" -name yorla.1 | head -n 1)
[ -n "$page" ] || fail "no manual page installed"
grep -qF "bin/yorla" <<<"$log" || fail "the install does not list the link"
[ -x "$libdir/yorla-render" ] || fail "yorla-render is not installed beside the program"
[ "$(readlink -f "$prefix/bin/yorla-render")" = "$libdir/yorla-render" ] || fail "no bin/yorla-render link"
"$prefix/bin/yorla-render" --help | grep -qF "Usage: yorla-render" || fail "yorla-render --help"

if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -qF "^K S" || fail "the page lists no keys"
  render_page=$(find "$prefix" -name yorla-render.1 | head -n 1)
  [ -n "$render_page" ] || fail "no manual page of yorla-render installed"
  warnings=$(MANWIDTH=80 man --warnings -l "$render_page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "yorla-render's manual page renders with warnings: $warnings"
else
  echo "man is not installed: the page's rendering is not checked"
fi

cmd="$prefix/bin/yorla"
[ "$("$cmd" -V)" = "Yorla 1.05" ] || fail "-V"
"$cmd" -h | grep -qF "Usage: yorla" || fail "-h"
[ "$("$cmd" --help | awk 'length($0) > 80' | wc -l)" = 0 ] || fail "--help has lines over 80"
out=$("$cmd" - 2>&1 </dev/null); rc=$?
[ $rc = 2 ] && grep -qF "standard input" <<<"$out" || fail "'-' gave $rc: $out"
out=$("$cmd" a.txt b.txt c.txt 2>&1 </dev/null)
grep -qF "not opened: b.txt c.txt" <<<"$out" || fail "extra names not named: $out"
echo "install: ok"
