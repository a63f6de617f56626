#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The long fuzzing run: every libFuzzer target of a fuzz build until it has made RUNS executions
# or SECONDS have passed, whichever comes first, JOBS targets at a time, at the lowest priority.
# Each target keeps its grown corpus in OUT/NAME/corpus (a later run starts from it), its log in
# OUT/NAME.log and any crash, leak or timeout input in OUT/NAME/. Ends with one line per target:
# executions, seconds, corpus size and findings.
#
#   scripts/fuzz-long.sh BUILD [OUT] [RUNS] [SECONDS] [JOBS]
#   (defaults: BUILD/fuzz-long, 1000000, 3600, 1; FUZZ_TARGETS="a b" runs only those)
# On a loaded machine the lowest priority can starve an input for many seconds: an input is
# a timeout only past FUZZ_TIMEOUT seconds (300), and a timeout input that then replays at
# normal priority within 25 seconds is counted apart as "slow under load", not as a finding.
set -u
build=$1
out=${2:-$build/fuzz-long}
runs=${3:-1000000}
seconds=${4:-3600}
jobs=${5:-1}
shopt -s nullglob
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp"
mkdir -p "$out"

one_target() {
  local name=$1 f="$build/fuzz/$1" dir="$out/$1"
  mkdir -p "$dir/corpus"
  local start=$SECONDS
  # A finding ends the target's run (its input is kept); mend it and run again.
  nice -n 19 "$f" -runs="$runs" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout="${FUZZ_TIMEOUT:-300}" \
    -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus" $(cat "$build/fuzz/$name.corpus") \
    >"$out/$name.log" 2>&1
  local rc=$? took=$((SECONDS - start))
  local execs
  execs=$(grep -E '^stat::number_of_executed_units:' "$out/$name.log" | awk '{print $2}' | tail -n 1)
  # A run ended by a finding prints no final figures: its last status line says how far it got.
  [ -n "$execs" ] || execs=$(grep -oE '^#[0-9]+' "$out/$name.log" | tail -n 1 | tr -d '#')
  local t under_load=0
  for t in "$dir"/timeout-*; do
    [ -e "$t" ] || continue
    if timeout 25 "$f" "$t" >/dev/null 2>&1; then
      mv "$t" "$dir/under-load-${t##*/timeout-}"
      under_load=$((under_load + 1))
    fi
  done
  local found
  found=$(find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  printf '%-26s exit %-3s executions %-9s seconds %-5s corpus %-6s findings %s slow-under-load %s\n' \
    "$name" "$rc" "${execs:-?}" "$took" "$(ls "$dir/corpus" | wc -l)" "$found" "$under_load" \
    >"$out/$name.summary"
}

names=()
for list in "$build"/fuzz/*.corpus; do
  name=$(basename "$list" .corpus)
  [ -x "$build/fuzz/$name" ] || continue
  [ -z "${FUZZ_TARGETS:-}" ] || [[ " $FUZZ_TARGETS " == *" $name "* ]] || continue
  names+=("$name")
done
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  echo "== $name"
  one_target "$name" &
done
wait
cat "$out"/*.summary
! grep -q 'findings [1-9]' "$out"/*.summary
