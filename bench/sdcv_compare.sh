#!/usr/bin/env bash
# Times the lookups of the bench and those of sdcv (the console StarDict
# program, Debian package sdcv) on the same entries and words, as whole
# processes alternated: each pair is one bench run (its mean time per lookup)
# and then one sdcv run over every word; the figure is the median of the
# pairs' ratios, so that both sides of a pair meet the same load of the machine.
#   bench/sdcv_compare.sh BENCH [bench options]       (SDCV_PAIRS=7 pairs unless told)
#   e.g. bench/sdcv_compare.sh build/rel/bench/bench --shipped 150000
# The bench writes its entries as a StarDict dictionary (--stardict) and its
# lookup words, and keeps its slot for the later runs (--dir); an sdcv run
# looks every word up exactly (-n -e, the words as arguments: from standard
# input sdcv reads through its line editor, which costs more than the
# lookup), its output thrown away. sdcv's time per word is that of all words
# less that of the first word alone (its start).
set -euo pipefail
bench=${1:?usage: sdcv_compare.sh BENCH [bench options]}
shift
pairs=${SDCV_PAIRS:-7}
command -v sdcv >/dev/null || { echo "sdcv_compare: sdcv is not installed (apt-get install sdcv)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work SDCV_HISTSIZE=0

"$bench" "$@" --dir "$work/slot" --stardict "$work/sd" >"$work/bench.txt"
grep -E "^bench: (floor|reads per)" "$work/bench.txt"
mapfile -t words <"$work/sd/words.txt"
n=${#words[@]}
run() {  # run WORD...: nanoseconds of one sdcv run
  local t0 t1
  t0=$(date +%s%N)
  sdcv -n -e -x --data-dir "$work/sd" "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $((t1 - t0))
}
run "${words[0]}" >/dev/null  # sdcv writes its index cache once
: >"$work/pairs.txt"
for pair in $(seq 1 "$pairs"); do
  "$bench" "$@" --dir "$work/slot" >"$work/bench.txt"
  ours=$(sed -n 's/^bench: best pass of [0-9]*: \([0-9.]*\) us per lookup$/\1/p' "$work/bench.txt")
  all=$(run "${words[@]}")
  one=$(run "${words[0]}")
  awk -v p="$pair" -v o="$ours" -v s="$(((all - one) / (n - 1)))" 'BEGIN {
    printf "pair %d: bench %.1f us, sdcv %.1f us per word: %.2f\n", p, o, s / 1000, o / (s / 1000) }' |
    tee -a "$work/pairs.txt"
done
sort -t: -k3 -g "$work/pairs.txt" | awk -F': ' -v n="$n" '{ r[NR] = $3 } END {
  printf "compare: %d words, %d pairs; bench to sdcv: median of the ratios %.2f\n", n, NR, r[int((NR + 1) / 2)] }'
