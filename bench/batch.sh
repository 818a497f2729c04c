#!/usr/bin/env bash
# zentu-cli stapel against the same job in R: N mixed cases (all four
# analyses) through zentu-cli to a CSV table, and the case file through
# Rscript (read, the KI interval vectorised, write); then peak memory of
# zentu-cli on MEMROWS cases. Times are wall clock and user + system CPU,
# best of three; memory is the maximum resident set size from /usr/bin/time.
# Usage: batch.sh <zentu-cli> [N=100000] [MEMROWS=1000000]
set -euo pipefail
cli=$1
rows=${2:-100000}
memrows=${3:-1000000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LANG=de_DE.UTF-8 LC_ALL= LC_NUMERIC=

python3 "$here/make_cases.py" "$rows" "$work/cases.csv"

# Best of three: "wall cpu peak-KiB".
measure() {
    local best='' line
    for _ in 1 2 3; do
        line=$(/usr/bin/time -f '%e %U %S %M' "$@" 2>&1 >/dev/null | tail -1)
        read -r wall user sys kib <<<"$line"
        cpu=$(LC_ALL=C awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
        if [ -z "$best" ] || LC_ALL=C awk -v a="$wall" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
            best="$wall $cpu $kib"
        fi
    done
    echo "$best"
}

read -r zw zc zk < <(measure "$cli" stapel "$work/cases.csv" --ausgabe="$work/zentu.csv")
echo "zentu-cli stapel, $rows rows: ${zw} s wall, ${zc} s CPU, $((zk / 1024)) MiB peak"
if command -v Rscript >/dev/null; then
    read -r rw rc rk < <(measure Rscript "$here/batch_ki.R" "$work/cases.csv" "$work/r.csv")
    echo "Rscript (KI interval only), $rows rows: ${rw} s wall, ${rc} s CPU, $((rk / 1024)) MiB peak"
    LC_ALL=C awk -v z="$zw" -v r="$rw" -v zc="$zc" -v rc="$rc" \
        'BEGIN { printf "zentu-cli is %.1fx faster than R (wall), %.1fx (CPU)\n", r / z, rc / zc }'
else
    echo "Rscript not found (Debian package r-base-core): R not measured"
fi

if [ "$memrows" -gt 0 ]; then
    python3 "$here/make_cases.py" "$memrows" "$work/big.csv"
    line=$(/usr/bin/time -f '%e %M' "$cli" stapel "$work/big.csv" --ausgabe="$work/big-out.csv" 2>&1 | tail -1)
    read -r bw bk <<<"$line"
    echo "zentu-cli stapel, $memrows rows: ${bw} s wall, $((bk / 1024)) MiB peak ($(wc -l <"$work/big-out.csv") lines written)"
fi
