#!/usr/bin/env bash
# The built editor under address-space limits, a wider sweep than `make test` runs: STEPS limits
# 64 KiB apart on each side of the point where the file begins to fit whole, with a file of MB
# megabytes in a directory of 30,000 other names. At each limit the editor opens what fits, saves
# under a new name, takes one more change and is hung up; the text must be in the new file and in
# the emergency file, never an abort (the test MemoryLimits.ASaveAsAndAHangUpKeepTheTextAtEveryLimit).
#
#   bench/memory_limits.sh [BUILD_DIR] [STEPS] [MB]      defaults: build, 32, 28
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
[ -x "$build/test_files" ] || { echo "no test_files in $build (make build)" >&2; exit 1; }
start=$(date +%s)
YORLA_MEMORY_STEPS=${2:-32} YORLA_MEMORY_FILE_MB=${3:-28} \
  "$build/test_files" --gtest_filter='MemoryLimits.ASaveAsAndAHangUpKeepTheTextAtEveryLimit'
echo "sweep of $(( 2 * ${2:-32} + 1 )) limits: $(( $(date +%s) - start )) s"
