#!/usr/bin/env bash
# The long soaks, run by `make soak` on the sanitizer build BUILD: self-play
# without saving over ROUNDS rounds in every room mode and LEVEL_ROUNDS rounds
# of every endgame level, the chaos driver over CALLS calls and the kill
# driver KILLS times, JOBS of them at a time. One line a run as it ends, all
# in BUILD/soak-figures.txt; fails when any run broke an invariant. The
# levels are 4010..4110, the ids that have a preset deal. With MONKEY (the
# screens' random-input test program, built with the tests) it also runs
# the monkey: MONKEY_SEEDS seeds of MONKEY_MINUTES virtual minutes each.
#
#   fuzz/soak.sh BUILD ROUNDS LEVEL_ROUNDS CALLS KILLS JOBS [MONKEY MONKEY_SEEDS MONKEY_MINUTES]
set -uo pipefail

build=${1:?build folder}
rounds=${2:-1000000}
level_rounds=${3:-10000}
calls=${4:-10000000}
kills=${5:-1000}
jobs=${6:-1}
monkey=${7:-}
monkey_seeds=${8:-8}
monkey_minutes=${9:-60}
work="$build/soak"
rm -rf "$work"
mkdir -p "$work"

runs=()
for mode in 1010 1020 1030 1040 8001 8002; do runs+=("selfplay $mode $rounds"); done
for level in $(seq 4010 10 4110); do runs+=("selfplay $level $level_rounds"); done
runs+=("chaos 1 $calls" "kill 1 $kills")
if [ -n "$monkey" ]; then
  for seed in $(seq 1 "$monkey_seeds"); do runs+=("monkey $seed $monkey_minutes"); done
fi

run_one() {
  local kind=$1 arg=$2 count=$3 build=$4 work=$5
  local dir="$work/$kind-$arg" log="$work/$kind-$arg.log" start=$SECONDS rc
  mkdir -p "$dir"
  case $kind in
    selfplay) "$build/tools/ddz-selfplay" --dir "$dir" --mode "$arg" --rounds "$count" --no-save --quiet >"$log" 2>&1 ;;
    chaos) "$build/tools/ddz-chaos" --dir "$dir" --seed "$arg" --calls "$count" >"$log" 2>&1 ;;
    kill) "$build/tools/ddz-kill" --dir "$dir" --seed "$arg" --kills "$count" >"$log" 2>&1 ;;
    # The seeds of the suite's run are 1..3; the soak's start past them.
    monkey) DDZ_MONKEY_FIRST_SEED=$((100 + arg)) DDZ_MONKEY_SEEDS=1 DDZ_MONKEY_MINUTES="$count" TZ=UTC \
              ASAN_OPTIONS=detect_leaks=0 "$MONKEY" --gtest_filter='Seeds/MonkeyTest.*' >"$log" 2>&1 ;;
  esac
  rc=$?
  local summary
  summary=$(tail -1 "$log")
  if [ $rc -eq 0 ]; then
    echo "$kind $arg: ok, $summary in $((SECONDS - start)) s"
  else
    echo "$kind $arg: FAILED (exit $rc), $summary; see $log"
    grep -m 5 -E 'violation|ERROR|runtime error|kill [0-9]+' "$log"
  fi
  return 0
}
export -f run_one
export MONKEY="$monkey"

printf '%s\n' "${runs[@]}" |
  xargs -P "$jobs" -I{} bash -c 'run_one $1 "$2" "$3" "$4"' _ {} "$build" "$work" | tee "$build/soak-figures.txt"
! grep -q FAILED "$build/soak-figures.txt"
