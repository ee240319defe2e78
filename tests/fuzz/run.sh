#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Builds the libFuzzer targets (preset "fuzz", clang with AddressSanitizer and
# UndefinedBehaviorSanitizer), checks that the seed corpus is what its scenarios write and that
# each seed still decodes to its scenario's calls, replays every saved regression input, then
# fuzzes each target for a bounded time on top of its seed corpus. Prints the executions per
# target and exits non-zero when the seeds are out of date or any target crashed, leaked, ran out
# of memory or broke an invariant; the input that did it is saved under
# tests/fuzz/crashes/<target>/.
#
# ZENTRAV_FUZZ_SECONDS sets the fuzzing time per target (default 20); ZENTRAV_FUZZ_BUILD_DIR the
# build folder (default build/fuzz, the preset's); ZENTRAV_FUZZ_ICAL_TIMEOUT the seconds one input
# of the iCalendar reader may take (default 2, under the sanitizers).
set -euo pipefail
cd "$(dirname "$0")/../.."

targets=(fuzz_timetext fuzz_datetime fuzz_calendar fuzz_daymodel fuzz_appointmentmime)
seconds=${ZENTRAV_FUZZ_SECONDS:-20}
build=${ZENTRAV_FUZZ_BUILD_DIR:-build/fuzz}
bin=$build/tests/fuzz
work=$build/fuzz-work

cmake --preset fuzz -B "$build"
cmake --build "$build"
# The iCalendar reader's fuzzer, where libical was found; its seeds are the reader's test files.
[[ -x $bin/fuzz_icalendar ]] && targets+=(fuzz_icalendar)
# Its writer's, whose bytes choose a test file and the changes made to it: any bytes will do as
# seeds, the test files among them.
[[ -x $bin/fuzz_icalwrite ]] && targets+=(fuzz_icalwrite)
# Its drops: any bytes as the text dropped, or as the choice of rows copied from a test file.
[[ -x $bin/fuzz_icaldrop ]] && targets+=(fuzz_icaldrop)
seeds() { # <target>
    case $1 in
    fuzz_icalendar | fuzz_icalwrite | fuzz_icaldrop) echo tests/data/ical ;;
    *) echo "tests/fuzz/corpus/$1" ;;
    esac
}

export QT_QPA_PLATFORM=offscreen TZ=UTC LC_ALL=C.UTF-8
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
common=(-rss_limit_mb=4096 -timeout=60)
# The options of one target: the iCalendar reader must show its days of any input in bounded
# time, so a unit slower than that fails (libFuzzer reports it as a timeout) and its input is
# kept under crashes/ to become a regression.
options() { # <target>
    if [[ $1 == fuzz_icalendar || $1 == fuzz_icalwrite || $1 == fuzz_icaldrop ]]; then
        echo -rss_limit_mb=4096 -timeout="${ZENTRAV_FUZZ_ICAL_TIMEOUT:-2}"
    else
        echo "${common[@]}"
    fi
}

failed=()
summary=()

# After a change to how a harness reads its bytes the seeds must be written again
# (make_corpus write tests/fuzz/corpus), or they would quietly stand for other calls.
echo "== checking the seed corpus"
if ! "$bin/make_corpus" check tests/fuzz/corpus; then
    failed+=("the seed corpus")
fi

for t in "${targets[@]}"; do
    crashes=tests/fuzz/crashes/$t
    mkdir -p "$crashes" "$work/$t"
    log=$work/$t.log

    # Inputs that once broke the target must keep passing; each runs on its own, so that every
    # one that fails is named.
    regressions=tests/fuzz/regressions/$t
    if [[ -d $regressions ]]; then
        mapfile -t inputs < <(find "$regressions" -type f | sort)
        echo "== $t: replaying ${#inputs[@]} regression input(s)"
        for input in "${inputs[@]}"; do
            replay=$work/$t.regression.$(basename "$input").log
            # shellcheck disable=SC2046
            if ! "$bin/$t" $(options "$t") "$input" >"$replay" 2>&1; then
                grep -m 3 -E 'fuzz invariant broken|ERROR:|runtime error|SUMMARY' "$replay" \
                    || tail -n 20 "$replay"
                echo "== $t: FAILED on regression input $input (log: $replay)"
                failed+=("$t (regression $(basename "$input"))")
            fi
        done
    fi

    # New inputs go to the scratch folder (first); the committed seeds (second) stay as they are.
    echo "== $t: fuzzing for ${seconds}s"
    status=0
    # shellcheck disable=SC2046
    "$bin/$t" $(options "$t") -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$crashes/" "$work/$t" "$(seeds "$t")" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -n 1)
    summary+=("$(printf '%-14s %10s executions in %ss, peak RSS %s MB' "$t" "${runs:-?}" "$seconds" "${rss:-?}")")
    if [[ $status -ne 0 ]]; then
        tail -n 80 "$log"
        echo "== $t: FAILED with status $status (log: $log; reproducer in $crashes/)"
        failed+=("$t")
    fi
done

echo
echo "Fuzzing summary:"
printf '  %s\n' "${summary[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "fuzzing found faults in: ${failed[*]}"
    exit 1
fi
echo "fuzzing passed"
