#!/usr/bin/env bash
# Runs every fuzz target of BUILD for SECONDS each, JOBS at a time, each from
# its committed seed corpus (never written: new inputs go to BUILD/corpus).
# A crash, a sanitizer report or a broken invariant leaves its input in
# BUILD/findings/<target>/ and makes the run fail. Prints one line a target
# (executions reached) and writes them to BUILD/fuzz-figures.txt.
#
#   fuzz/run.sh BUILD SECONDS JOBS
set -uo pipefail

build=${1:?build folder}
seconds=${2:-60}
jobs=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)

targets=()
for t in "$build"/fuzz_*; do
  [ -x "$t" ] && [ -f "$t" ] && targets+=("$(basename "$t")")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build" >&2; exit 1; }

run_one() {
  local name=$1 build=$2 seconds=$3 here=$4
  mkdir -p "$build/corpus/$name" "$build/findings/$name" "$build/logs"
  local log="$build/logs/$name.log"
  "$build/$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$name/" "$build/corpus/$name" "$here/corpus/$name" >"$log" 2>&1
  local rc=$?
  local runs
  runs=$(grep -E '^stat::number_of_executed_units:' "$log" | awk '{print $2}')
  if [ $rc -eq 0 ]; then
    echo "$name: ok, ${runs:-?} executions in ${seconds} s"
  else
    echo "$name: FAILED (exit $rc), see $log and $build/findings/$name/"
    grep -E 'ERROR|invariant broken|runtime error|SUMMARY' "$log" | head -5
  fi
  return $rc
}
export -f run_one

printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$build" "$seconds" "$here" | tee "$build/fuzz-figures.txt"
! grep -q FAILED "$build/fuzz-figures.txt"
