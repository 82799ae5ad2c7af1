#!/usr/bin/env bash
# savetool on the shipped content, as a player's save file meets it: `new`
# writes a document that `check` accepts, broken documents are refused with
# the reason and exit 1, `apply` prints the progress it was given, and `get`
# only reads.
# usage: savetool_test.sh SAVETOOL
set -euo pipefail
savetool="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run NAME EXPECTED_EXIT ARGS...: runs savetool, keeps stdout in $dir/NAME.out.
run() {
  local name="$1" expected="$2"
  shift 2
  local status=0
  "$savetool" "$@" >"$dir/$name.out" 2>"$dir/$name.err" || status=$?
  if [ "$status" -ne "$expected" ]; then
    fail "$name: exit $status, expected $expected; stdout: $(cat "$dir/$name.out"); stderr: $(cat "$dir/$name.err")"
    return 1
  fi
}

# expect_line NAME TEXT: stdout of NAME has TEXT as a whole line.
expect_line() {
  grep -qxF -- "$2" "$dir/$1.out" || fail "$1: no line \"$2\" in: $(cat "$dir/$1.out")"
}

# expect_fragment NAME TEXT: stdout of NAME contains TEXT.
expect_fragment() {
  grep -qF -- "$2" "$dir/$1.out" || fail "$1: no \"$2\" in: $(cat "$dir/$1.out")"
}

# A new game's document is one line that loads.
if run new 0 new; then
  [ "$(wc -l <"$dir/new.out")" -eq 1 ] || fail "new: expected one line"
  expect_fragment new '{"TotalPlaytime":0.0,'
  expect_fragment new '"arenaLevelReached":1}'
  if run new_check 0 check "$dir/new.out"; then
    expect_line new_check valid
  fi
fi

# Broken documents: exit 1 and the reason on stdout, nothing else.
broken=(
  'wrong_type|{"RegularCurrencyAmount":"lots"}|Save Manager: at RegularCurrencyAmount: expected an integer, found a string'
  'not_json|{"RegularCurrencyAmount":5,|Save Manager: [json.exception.parse_error'
  'bad_date|{"DailyRewardSaveData":{"DateClaimed":"yesterday"}}|Save Manager: at DailyRewardSaveData/DateClaimed: expected an ISO 8601 date-time'
  'empty||Save Manager: Load json is empty or null'
)
for entry in "${broken[@]}"; do
  IFS='|' read -r name text reason <<<"$entry"
  printf '%s' "$text" >"$dir/$name.json"
  for command in check apply; do
    if run "$command-$name" 1 "$command" "$dir/$name.json"; then
      expect_fragment "$command-$name" "$reason"
      if grep -qxF valid "$dir/$command-$name.out" || grep -qF '"TotalPlaytime"' "$dir/$command-$name.out"; then
        fail "$command-$name: printed a result for a refused document"
      fi
    fi
  done
done
if run missing_file 1 check "$dir/no_such_file.json"; then
  grep -qF "cannot read" "$dir/missing_file.err" || fail "missing_file: no reason on stderr"
fi
run usage 2 apply || true

# Reading a data folder that is not there says so and leaves no folder behind.
if run get_missing 1 get "$dir/no_such_data"; then
  grep -qF "no data folder $dir/no_such_data" "$dir/get_missing.err" ||
    fail "get_missing: no reason on stderr: $(cat "$dir/get_missing.err")"
fi
[ ! -e "$dir/no_such_data" ] || fail "get_missing: get created $dir/no_such_data"

# Progress goes through apply unchanged, and what apply prints loads again.
cat >"$dir/progress.json" <<'DOC'
{"TotalPlaytime":5312.25,"SpecialCurrencyAmount":35,"RegularCurrencyAmount":1870,"Factions":{"0":{"FactionName":"Humans","Levels":{"0":{"LevelName":"Humans 1","StarsCollected":3},"1":{"LevelName":"Humans 2","StarsCollected":2}},"Units":{"0":{"UnitName":"HumanSwordsman","CurrentStatus":2,"CurrentLevel":4}}}},"PlaceableItemsAmount":[3,0,2],"SpecialAttacksAmount":[1,4,0],"StarRewardsClaimed":[true],"DailyDealSaveData":{"PurchasedIndex":[true,false,true],"DatePurchased":"2024-03-09T00:00:00Z"},"FreeCoinsSaveData":{"AdsWatched":2,"DateWatched":"2024-03-09T17:45:12.5Z"},"DailyRewardSaveData":{"Claimed":true,"DateClaimed":"2024-03-08T23:59:59.1234567Z"},"StoreTransactionIDs":["GPA.3312-0042"],"arenaLevelReached":7}
DOC
if run apply 0 apply "$dir/progress.json"; then
  for fragment in \
    '{"TotalPlaytime":5312.25,"SpecialCurrencyAmount":35,"RegularCurrencyAmount":1870,' \
    '"Levels":{"0":{"LevelName":"Humans 1","StarsCollected":3},"1":{"LevelName":"Humans 2","StarsCollected":2}' \
    '"0":{"UnitName":"HumanSwordsman","CurrentStatus":2,"CurrentLevel":4}' \
    '"PlaceableItemsAmount":[3,0,2],"SpecialAttacksAmount":[1,4,0],"StarRewardsClaimed":[true,false,' \
    '"DailyDealSaveData":{"PurchasedIndex":[true,false,true],"DatePurchased":"2024-03-09T00:00:00Z"}' \
    '"FreeCoinsSaveData":{"AdsWatched":2,"DateWatched":"2024-03-09T17:45:12.5Z"}' \
    '"DailyRewardSaveData":{"Claimed":true,"DateClaimed":"2024-03-08T23:59:59.1234567Z"}' \
    '"StoreTransactionIDs":["GPA.3312-0042"],"arenaLevelReached":7}'; do
    expect_fragment apply "$fragment"
  done
  if run apply_check 0 check "$dir/apply.out"; then
    expect_line apply_check valid
  fi
fi

# A stale entry is skipped with a warning on stderr; the rest still applies.
printf '%s' '{"RegularCurrencyAmount":12,"Factions":{"9":{}}}' >"$dir/stale.json"
if run stale 0 apply "$dir/stale.json"; then
  expect_fragment stale '"RegularCurrencyAmount":12,'
  grep -qF "Save Manager: faction 9 is not in the content; skipped" "$dir/stale.err" ||
    fail "stale: no warning on stderr"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "savetool: all checks passed"
