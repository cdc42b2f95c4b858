#!/usr/bin/env bash
# Runs every fuzz target for a set time and prints what each did.
#   scripts/fuzz.sh <fuzz build folder> <seconds per target> [target...]
# Each target first replays its kept regression inputs (fuzz/regressions/<target>),
# then fuzzes from the committed seeds (fuzz/corpus/<target>, only read) and
# a scratch corpus under the build folder, where new inputs go. Crashing
# inputs land in <build>/fuzz-runs/<target>/. Exits 1 when any target failed.
# FUZZ_SEED fixes the fuzzer's seed, so a run repeats its inputs in order;
# without it each run explores anew.
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:?fuzz build folder}
seconds=${2:?seconds per target}
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(card_record card_file password_hex ini cp1252 export_document attachment_name picture)
fi

export QT_QPA_PLATFORM=offscreen
# Qt keeps caches for the life of the process, which the leak checker would
# count against the input that filled them. A small quarantine of freed
# memory keeps the resting size, and so the picture's memory limit, steady.
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1

# Decoding one picture may take at most 256 MB (kPictureMemoryLimitMB in
# src/platform/picture.h): no single allocation may pass it, and the whole
# process may grow by at most that much over its resting size, plus the
# eighth the address sanitizer keeps beside every allocated byte.
picture_limit_mb=256
picture_shadow_mb=$((picture_limit_mb / 8))
picture_rest_mb=128

failed=0
rows=()
for t in "${targets[@]}"; do
  binary="$build/fuzz/fuzz_$t"
  work="$build/fuzz-runs/$t"
  mkdir -p "$work/corpus"
  rm -f "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-*
  limits=(-timeout=20 -rss_limit_mb=2048)
  if [ "$t" = picture ]; then
    limits=(-timeout=60 -malloc_limit_mb=$picture_limit_mb -rss_limit_mb=$((picture_limit_mb + picture_shadow_mb + picture_rest_mb)))
  fi

  replayed=0
  replay_failed=0
  if [ -d "fuzz/regressions/$t" ] && [ -n "$(ls -A "fuzz/regressions/$t" 2>/dev/null)" ]; then
    replayed=$(ls -A "fuzz/regressions/$t" | wc -l)
    if ! "$binary" "${limits[@]}" "fuzz/regressions/$t"/* >"$work/replay.log" 2>&1; then
      replay_failed=1
      echo "fuzz_$t: a kept regression input fails again; see $work/replay.log" >&2
    fi
  fi

  seed=()
  if [ -n "${FUZZ_SEED:-}" ]; then
    seed=(-seed="$FUZZ_SEED")
  fi
  "$binary" "${limits[@]}" "${seed[@]}" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" \
    "$work/corpus" "fuzz/corpus/$t" >"$work/run.log" 2>&1
  status=$?

  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/run.log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$work/run.log" | tail -1 | grep -o '[0-9]*')
  ft=$(grep -o 'ft: [0-9]*' "$work/run.log" | tail -1 | grep -o '[0-9]*')
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$work/run.log" | tail -1)
  findings=$(find "$work" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  if [ "$status" -ne 0 ] && [ "$findings" -eq 0 ]; then
    findings=1 # ended otherwise (a broken property prints before it aborts)
  fi
  findings=$((findings + replay_failed))
  if [ "$findings" -gt 0 ]; then
    failed=1
    echo "fuzz_$t: finding(s); see $work/run.log and $work/" >&2
    # Where only this output is kept, the end of the log still gives the
    # broken property and the input (in Base64) to replay.
    grep -v -e '^#[0-9]' -e '^INFO:' "$work/run.log" | grep -A12 -m1 -e 'property failed' -e 'ERROR:' -e 'runtime error' >&2 || tail -n 20 "$work/run.log" >&2
    grep -m1 '^Base64:' "$work/run.log" >&2 || true
  fi
  rows+=("$(printf '%-16s %10s %6s %6s %6s %8s %9s' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${rss:-?}" "$replayed" "$findings")")
done

echo
printf '%-16s %10s %6s %6s %6s %8s %9s\n' target executions cov ft "rss MB" replayed findings
for row in "${rows[@]}"; do
  echo "$row"
done
echo "($seconds s a target)"
exit $failed
