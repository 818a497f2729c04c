#!/usr/bin/env bash
# The window boxes that the program asks the window manager for, read back
# with xprop under Xvfb and openbox: the main window may be minimised and
# closed but not maximised; the wizard asks for a title bar only (no
# minimise, maximise or close function in _MOTIF_WM_HINTS).
set -euo pipefail
build=$1
for tool in Xvfb openbox xprop xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $zentu $wm $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
QT_QPA_PLATFORM=xcb "$build/Zentu" >/dev/null 2>&1 &
zentu=$!

window() { # waits for a window titled $1, prints its id
    for _ in $(seq 50); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | tail -1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.2
    done
    echo "no window '$1'" >&2; exit 1
}
# _MOTIF_WM_HINTS: flags, functions, decorations, ...; functions count only
# when flag bit 1 is set. Function bits: 8 minimise, 16 maximise, 32 close.
functions() {
    local hints
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //')
    IFS=', ' read -r flags funcs _ <<<"$hints"
    (( flags & 1 )) || { echo "no function hints: $hints" >&2; exit 1; }
    echo $(( funcs ))
}

main=$(window "Programm zur Psychometrischen Einzelfalldiagnostik")
f=$(functions "$main")
(( f & 8 )) && (( f & 32 )) && ! (( f & 16 )) || { echo "FAIL main window functions $f"; exit 1; }

xdotool windowactivate --sync "$main" key Return
wizard=$(window "Optionen")
f=$(functions "$wizard")
(( f & 56 )) && { echo "FAIL wizard offers minimise, maximise or close: functions $f"; exit 1; }
echo "PASS main window functions $(functions "$main"), wizard functions $f"
