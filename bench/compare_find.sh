#!/bin/bash
# Times Find over a 1 GiB document in memory against `grep -F -c` of the same
# pattern on the same bytes in a cached file, exact and ignoring case, best
# of several runs each, and prints the ratios (goals: at most 1.0 exact,
# 1.5 ignoring case). Usage: compare_find.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder}
bench="$build/bench/engine/bench_engine_find"
pattern='Qz7#kW9p'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/document.bin"
"$bench" --write "$file"
cat "$file" > /dev/null

runs=5
best_grep() {
  for _ in $(seq $runs); do
    s=$(date +%s.%N)
    LC_ALL=C grep "$@" -F -c -- "$pattern" "$file" > /dev/null || true
    e=$(date +%s.%N)
    echo "$e - $s" | bc -l
  done | sort -g | head -1
}
grep_exact=$(best_grep)
grep_icase=$(best_grep -i)

# Best iteration of each benchmark, in seconds, from its repetitions.
"$bench" --benchmark_filter='^BM_Find(Exact|IgnoreCase)$' --benchmark_min_time=0 \
  --benchmark_repetitions=$runs --benchmark_format=csv 2> /dev/null > "$work/bench.csv"
best_bench() {
  awk -F, -v name="\"$1\"" '$1 == name && $4 != "" { t = $4 / 1e9 * ($5 == "ms" ? 1e6 : $5 == "us" ? 1e3 : 1);
    if (best == "" || t < best) best = t } END { print best }' "$work/bench.csv"
}
find_exact=$(best_bench BM_FindExact)
find_icase=$(best_bench BM_FindIgnoreCase)

printf 'document: 1 GiB, pattern "%s" (absent)\n' "$pattern"
printf 'exact        grep -F -c    %.3f s  Find %.3f s  Find/grep %.2f (goal <= 1.0)\n' \
  "$grep_exact" "$find_exact" "$(echo "$find_exact / $grep_exact" | bc -l)"
printf 'ignore case  grep -F -i -c %.3f s  Find %.3f s  Find/grep %.2f (goal <= 1.5)\n' \
  "$grep_icase" "$find_icase" "$(echo "$find_icase / $grep_icase" | bc -l)"
