#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`: clang, AddressSanitizer + UBSan) and runs each over
# its seed corpus in fuzz/corpus/<target>/ plus a fixed number of mutations from a fixed seed.
# Fails on any crash, sanitizer report, leak or time-out. FUZZ_RUNS sets the mutations per target;
# `room` builds and plays a whole floor per input (a few dozen a second), so it runs FUZZ_RUNS / 1000.
# Usage: scripts/fuzz.sh [target...]   (targets: records script template floor forecast path open room)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${FUZZ_RUNS:-150000}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(records script template floor forecast path open room)

bash scripts/setup.sh clang libclang-rt-14-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/.ci/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for t in "${targets[@]}"; do
    # New inputs go to a scratch corpus, so the checked-in seeds stay as they are; a crash input
    # is written to build/fuzz/crash-<target>-* for replay with build/fuzz/fuzz/fuzz_<target> FILE.
    mkdir -p "$work/$t"
    n=$runs
    [ "$t" = room ] && n=$((runs / 1000))
    start=$SECONDS
    if build/fuzz/fuzz/fuzz_"$t" -seed=1 -runs="$n" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="build/fuzz/crash-$t-" -print_final_stats=0 "$work/$t" "fuzz/corpus/$t" >"$work/$t.log" 2>&1; then
        echo "fuzz $t: $n runs, no fault ($((SECONDS - start)) s)"
    else
        echo "fuzz $t: FAILED ($((SECONDS - start)) s)" >&2
        grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$work/$t.log" | head -20 >&2 || tail -20 "$work/$t.log" >&2
        status=1
    fi
done
exit $status
