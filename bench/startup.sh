#!/usr/bin/env bash
# Start-up time and peak memory of the program against the minimal window
# program (an empty window, and one with a line of text), first on the
# offscreen platform, then under Xvfb (X11, no window manager). Medians over
# RUNS runs of each, run in turn.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
driver=$build/bench/bench_startup
[ -x "$driver" ] || { echo "no $driver: build the target bench_startup first" >&2; exit 1; }

locale=(LANG=de_DE.UTF-8 LC_ALL= LC_NUMERIC=)

env "${locale[@]}" QT_QPA_PLATFORM=offscreen "$driver" --runs "$runs"
echo
env "${locale[@]}" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$driver" --runs "$runs"
