#!/usr/bin/env bash
# Counts the system calls of one lookup: runs the bench under strace (every
# thread of its process) and counts the calls between the two marks the bench
# leaves around a pass of lookups alone (the existence of
# DIR/bench-calls-begin and DIR/bench-calls-end), per lookup and by name.
#   bench/syscalls.sh COMMAND [bench options]
#   e.g. bench/syscalls.sh build/rel/bench/bench --shipped 150000 --dir /tmp/slot
# Under Wine give the Wine command (the calls counted are those of the
# program's process; the wineserver's own are not):
#   scripts/wine-session.sh build/win bench/syscalls.sh scripts/wine-run.sh build/win/bench/bench.exe ...
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: syscalls.sh COMMAND [bench options]" >&2; exit 2; }
command -v strace >/dev/null || { echo "syscalls: strace is not installed (apt-get install strace)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
strace -f -qq -o "$work/trace" "$@" >"$work/out.txt"
lookups=$(tr -d '\r' <"$work/out.txt" | sed -n 's/^bench: \([0-9]*\) lookups between the marks$/\1/p')
[ -n "$lookups" ] || { echo "syscalls: the bench gave no marked pass" >&2; cat "$work/out.txt" >&2; exit 1; }
awk -v n="$lookups" '
  /bench-calls-begin/ { counting = 1; next }
  /bench-calls-end/ { counting = 0 }
  counting {
    line = $0
    sub(/^[0-9]+ +/, "", line)                 # the thread id
    if (line ~ /^<\.\.\. /) next               # the end of a call counted at its start
    name = line; sub(/\(.*/, "", name)
    calls[name]++; total++
  }
  END {
    printf "syscalls: %d lookups, %.1f system calls per lookup:", n, total / n
    for (k in calls) printf " %s %.1f", k, calls[k] / n
    printf "\n"
  }' "$work/trace"
