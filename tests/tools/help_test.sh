#!/usr/bin/env bash
# Every program we ship answers --help with its usage on stdout and exit 0,
# and a wrong argument with the usage on stderr and exit 2.
# usage: help_test.sh NAME=PROGRAM...
set -uo pipefail
failures=0
for entry in "$@"; do
  name="${entry%%=*}"
  program="${entry#*=}"
  out="$("$program" --help 2>/dev/null)"
  status=$?
  [ "$status" -eq 0 ] || { echo "FAIL: $name --help exits $status" >&2; failures=$((failures + 1)); }
  grep -q "^usage: " <<<"$out" || { echo "FAIL: $name --help prints no usage" >&2; failures=$((failures + 1)); }
  err="$("$program" --no-such-flag 2>&1 >/dev/null)"
  status=$?
  [ "$status" -eq 2 ] || { echo "FAIL: $name --no-such-flag exits $status" >&2; failures=$((failures + 1)); }
  grep -q "usage: " <<<"$err" || { echo "FAIL: $name --no-such-flag prints no usage" >&2; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] || exit 1
echo "help: $# programs answer --help"
