#!/usr/bin/env bash
# Runs one test program of the sanitized build (scripts/test-sanitized.sh) with the options that
# make any finding fail: the test, or a program it starts, stops at the first finding with an
# error exit, and the report goes into a folder of this test, read after the run.
set -uo pipefail
SUP="$(cd "$(dirname "$0")" && pwd)/sanitizer"
bin=$1
shift
name=$(basename "$bin")
for a in "$@"; do
  case "$a" in --gtest_filter=*) name="$name.${a#--gtest_filter=}" ;; esac
done
name=${name//[^A-Za-z0-9_.-]/_}
dir="${ZELTO_SANITIZER_LOGS:-${TMPDIR:-/tmp}/zelto-sanitizer-logs}/$name"
mkdir -p "$dir"
# Leak detection is off: the Firebird client library keeps allocations of its own until the
# process ends (its engine, plugin and message caches), which would fail every database test
# with reports on memory that is not ours to free.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:exitcode=86:detect_stack_use_after_return=1:check_initialization_order=1:suppressions=$SUP/asan.supp:log_path=$dir/asan:log_exe_name=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87:suppressions=$SUP/ubsan.supp:log_path=$dir/ubsan:log_exe_name=1"
# The undefined-behaviour checker of this compiler ignores log_path and writes to standard error:
# the test's standard error is kept aside and a report found in it counts like a log file.
"$bin" "$@" 2>"$dir/stderr.txt"
rc=$?
cat "$dir/stderr.txt" >&2
if grep -qE "runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer" "$dir/stderr.txt"; then
  mv "$dir/stderr.txt" "$dir/ubsan-stderr.txt"
else
  rm -f "$dir/stderr.txt"
fi
if compgen -G "$dir/*" >/dev/null; then
  for f in "$dir"/*; do case "$f" in *ubsan-stderr.txt) ;; *) cat "$f" >&2 ;; esac; done
  [ "$rc" -eq 0 ] && rc=1
else
  rmdir "$dir" 2>/dev/null
fi
exit $rc
