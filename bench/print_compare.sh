#!/bin/sh
# Times our print of a winners log to PDF against what a user would otherwise
# run, `enscript -B | ps2pdf`, on the same file in the same run, and compares
# our peak memory for 400,000 lines with that for 40,000.
#
# Usage: bench/print_compare.sh [path/to/quorvane-bench]
# Default: build/release/bench/quorvane-bench (`make build PRESET=release`).
# Needs enscript, ghostscript and GNU time (all in the Makefile's TEST_DEPS).
# Exits 1 when a goal is missed: our time at most 0.8 of the pipeline's, and
# peak memory for 400,000 lines within 1.2 times that for 40,000.
set -eu

bench=${1:-build/release/bench/quorvane-bench}
for tool in "$bench" enscript ps2pdf /usr/bin/time; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 2; }
done

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Runs our print of a log of $1 lines once; prints "<print ms> <process s> <peak KB>".
ours() {
    QUORVANE_PRINT_BENCH_DIR=$dir /usr/bin/time -f '%e %M' -o "$dir/time" \
        "$bench" --benchmark_filter="BM_PrintToPdf/$1(/|\$)" --benchmark_min_time=0 \
        >"$dir/out" 2>/dev/null
    printf '%s %s\n' "$(awk '/^BM_PrintToPdf/ { print $2; exit }' "$dir/out")" "$(cat "$dir/time")"
}

read -r ours_ms ours_s small_kb <<EOF
$(ours 40000)
EOF
log=$dir/winners-40000.txt

/usr/bin/time -f '%e %M' -o "$dir/time" \
    sh -c 'enscript -B -q -p - "$1" | ps2pdf - "$2"' sh "$log" "$dir/enscript.pdf"
read -r pipe_s pipe_kb <"$dir/time"

read -r _ _ large_kb <<EOF
$(ours 400000)
EOF

awk -v ms="$ours_ms" -v s="$ours_s" -v p="$pipe_s" -v pk="$pipe_kb" \
    -v small="$small_kb" -v large="$large_kb" 'BEGIN {
    printf "40,000 lines: our print %.3f s (whole process %.2f s), enscript -B | ps2pdf %.2f s\n", ms / 1000, s, p
    printf "  time ratio %.2f (print) / %.2f (whole process), goal at most 0.80\n", ms / 1000 / p, s / p
    printf "peak memory: ours %d KB for 40,000 lines, %d KB for 400,000 (ratio %.2f, goal at most 1.20); pipeline %d KB\n", small, large, large / small, pk
    exit (s / p <= 0.8 && large / small <= 1.2) ? 0 : 1
}'
