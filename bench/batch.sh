#!/usr/bin/env bash
# zentu-cli stapel against the same job in R: generated files of mixed cases
# (all four analyses) through zentu-cli to a CSV table, through base R
# (read.csv2, the KI interval vectorised, write.csv2: batch_ki.R) and through
# R data.table (fread, the same formula, fwrite: batch_ki_dt.R). Each file
# size is run RUNS times by each tool in turn (the order rotating from round
# to round); the figures are medians of wall clock, user + system CPU and
# peak memory (maximum resident set size from /usr/bin/time), with the
# ratios of R's times to zentu-cli's. R is optional: without Rscript (Debian
# package r-base-core) only zentu-cli is measured, without data.table
# (r-cran-data.table) base R and zentu-cli.
# Usage: batch.sh <zentu-cli> [N=100000] [BIGN=1000000] [RUNS=5] [CASES=mixed]
#   BIGN 0 leaves out the large file; CASES "ki" gives files of KI rows only
#   (the job R does), "mixed" all four analyses.
set -euo pipefail
cli=$1
rows=${2:-100000}
bigrows=${3:-1000000}
runs=${4:-5}
cases=${5:-mixed}
case $cases in
    mixed) only=() ;;
    ki) only=(--ki-only) ;;
    *) echo "CASES is mixed or ki, not: $cases" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LANG=de_DE.UTF-8 LC_ALL= LC_NUMERIC=

tools=(zentu)
if command -v Rscript >/dev/null; then
    tools+=(R)
    if Rscript -e 'quit(status = !requireNamespace("data.table", quietly = TRUE))' >/dev/null 2>&1; then
        tools+=(data.table)
    else
        echo "R data.table not installed (Debian package r-cran-data.table): not measured"
    fi
else
    echo "Rscript not found (Debian package r-base-core): R not measured"
fi

command_of() { # tool input output
    case $1 in
        zentu) echo "$cli stapel $2 --ausgabe=$3" ;;
        R) echo "Rscript $here/batch_ki.R $2 $3" ;;
        data.table) echo "Rscript $here/batch_ki_dt.R $2 $3" ;;
    esac
}

# One run: appends "wall cpu peak-KiB" to $work/<tool>.times. Timed from a
# small Python parent (the child's own wait4 figures, in microseconds, where
# /usr/bin/time rounds to 10 ms).
run_once() { # tool input
    # shellcheck disable=SC2046
    python3 -c '
import os, subprocess, sys, time
start = time.monotonic()
child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL)
_, status, usage = os.wait4(child.pid, 0)
wall = time.monotonic() - start
child.returncode = os.waitstatus_to_exitcode(status)
if child.returncode > 1:  # 1: some rows refused, as in the generated files
    sys.exit(f"{sys.argv[1]} ended with {child.returncode}")
print(f"{wall:.4f} {usage.ru_utime + usage.ru_stime:.4f} {usage.ru_maxrss}")
' $(command_of "$1" "$2" "$work/out-$1.csv") >>"$work/$1.times"
}

median() { # column of $work/<tool>.times
    sort -g -k"$2" "$work/$1.times" | LC_ALL=C awk -v c="$2" '{ v[NR] = $c } END { m = int((NR + 1) / 2); print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2 }'
}

measure() { # rows
    local n=$1 input=$work/cases-$1.csv round k t
    python3 "$here/make_cases.py" "$n" "$input" ${only[@]+"${only[@]}"}
    for t in "${tools[@]}"; do
        rm -f "$work/$t.times"
        run_once "$t" "$input" # warm-up: page cache, R's libraries
        rm -f "$work/$t.times"
    done
    for ((round = 0; round < runs; ++round)); do
        for ((k = 0; k < ${#tools[@]}; ++k)); do
            run_once "${tools[(round + k) % ${#tools[@]}]}" "$input"
        done
    done
    echo "$n cases ($cases, $(stat -c %s "$input") bytes), medians of $runs runs in turn:"
    printf '  %-12s %10s %10s %12s\n' tool "wall (s)" "CPU (s)" "peak (MiB)"
    for t in "${tools[@]}"; do
        LC_ALL=C awk -v t="$t" -v w="$(median "$t" 1)" -v c="$(median "$t" 2)" -v k="$(median "$t" 3)" \
            'BEGIN { printf "  %-12s %10.4f %10.4f %12.1f\n", t, w, c, k / 1024 }'
    done
    for t in "${tools[@]:1}"; do
        LC_ALL=C awk -v t="$t" -v zw="$(median zentu 1)" -v zc="$(median zentu 2)" \
            -v w="$(median "$t" 1)" -v c="$(median "$t" 2)" \
            'BEGIN { printf "  zentu-cli is %.2fx faster than %s (wall), %.2fx (CPU)\n", w / zw, t, c / zc }'
    done
}

measure "$rows"
if [ "$bigrows" -gt 0 ]; then
    echo
    measure "$bigrows"
fi
