#!/usr/bin/env bash
# Every test has a name a person can type and the same one in every build:
# no test program lists raw bytes for a case ("40-byte object <...>"), no
# parameterised case is named only by its index, and two listings of the
# same program are identical (addresses change from run to run).
# usage: test_names_test.sh TEST_PROGRAM...
set -uo pipefail
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
for program in "$@"; do
  name="$(basename "$program")"
  first="$("$program" --gtest_list_tests)" || { fail "$name: cannot list its tests"; continue; }
  second="$("$program" --gtest_list_tests)"
  [ "$first" = "$second" ] || fail "$name: two listings differ"
  while IFS= read -r line; do
    fail "$name: a case is listed as raw bytes (give its type a name member, or a PrintTo;" \
      "in a named namespace add using testing_support::PrintTo): $line"
  done < <(grep -F "object <" <<<"$first" | head -n 5)
  # "  Test/3  # GetParam() = ..." names a case by its index; a case named by
  # its value ("  Test/5000  # GetParam() = 5000") is fine.
  while IFS= read -r line; do
    fail "$name: a case is named by its index (give INSTANTIATE_TEST_SUITE_P a name" \
      "generator, e.g. testing_support::CaseName()): $line"
  done < <(sed -nE 's|^  [^ ]*/([0-9]+)  # GetParam\(\) = (.*)$|\1 \2|p' <<<"$first" |
    awk '$1 != $2' | head -n 5)
done
[ "$failures" -eq 0 ] || exit 1
echo "test names: $# programs, every case named"
