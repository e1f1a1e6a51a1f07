#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz/fuzz on the inputs that once showed a fault
# (fuzz/regressions/<target>/), then all at once, one core each, for the given seconds on a copy
# of its seeds and with its dictionary. Fails when a target finds a fault; the input that showed
# it is kept in <build>/fuzz-artifacts/<target>/.
# Usage: scripts/fuzz.sh <build folder> <seconds> [extra libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
shift 2
targets=(archive drawing_xml symbol_rules_xml title_block metafile property_grid_xml library_archive catalog_workbook price_workbook project document_open settings_file catalog_settings
  template library_rebuild clipboard_payload calculation_import)
work="$build/fuzz-work"
rm -rf "$work"
mkdir -p "$work"
for t in "${targets[@]}"; do
  regressions=(fuzz/regressions/"$t"/*)
  [ -e "${regressions[0]}" ] || continue
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$t" "${regressions[@]}" > "$work/$t-regressions.log" 2>&1; then
    echo "$t: a kept regression input fails again"
    tail -40 "$work/$t-regressions.log"
    exit 1
  fi
  echo "$t: ${#regressions[@]} regression inputs ok"
done
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t" "$build/fuzz-artifacts/$t"
  cp fuzz/corpus/"$t"/* "$work/$t/"
  # A project grows with what it holds: the targets that open one may grow their inputs past
  # the example project's size instead of the length libFuzzer guesses from the seeds.
  length=()
  case $t in project | document_open | template) length=(-max_len=1048576) ;; esac
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    "${length[@]}" -dict="fuzz/dict/$t.dict" -artifact_prefix="$build/fuzz-artifacts/$t/" -print_final_stats=1 "$@" \
    "$work/$t" > "$work/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    status=ok
  else
    status=FAILED
    failed=1
  fi
  echo "$t: $status, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || echo ?) runs, $(grep -o 'cov: [0-9]*' "$work/$t.log" | tail -1)"
  [ "$status" = ok ] || tail -40 "$work/$t.log"
done
exit $failed
