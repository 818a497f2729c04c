#!/usr/bin/env bash
# Drives the desktop program with the keyboard alone under a virtual X server
# and saves a picture of every window and wizard page in docs/screenshots/.
#
#   scripts/screenshots.sh BUILD_DIR
#
# Builds nothing: BUILD_DIR must already hold the program Zentu. Needs xvfb,
# xauth, imagemagick and xdotool; openbox, when installed, draws the window
# frames and gives each new window the keyboard focus as a desktop would.
set -euo pipefail

ZENTU_ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${1:?usage: scripts/screenshots.sh BUILD_DIR}
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
[ -x "$BUILD_DIR/Zentu" ] || { echo "$BUILD_DIR/Zentu not found: build the program first" >&2; exit 1; }

if [ -z "${ZENTU_SCREENSHOT_SERVER:-}" ]; then
    exec env ZENTU_SCREENSHOT_SERVER=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$BUILD_DIR"
fi

OUT="$ZENTU_ROOT/docs/screenshots"
mkdir -p "$OUT"
rm -f "$OUT"/*.png

pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
fi

# German texts and a decimal comma, as the program's users see it.
LANG=de_DE.UTF-8 LC_ALL= LC_NUMERIC= "$BUILD_DIR/Zentu" >/dev/null 2>&1 &
pids+=($!)

# Waits until a window with exactly this title is shown.
wait_window() {
    local title=$1 i
    for i in $(seq 100); do
        if xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; then
            sleep 0.4
            return 0
        fi
        sleep 0.1
    done
    echo "window \"$title\" did not appear" >&2
    exit 1
}

# Waits until no window with this title is shown any more.
wait_gone() {
    local title=$1 i
    for i in $(seq 100); do
        xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || { sleep 0.3; return 0; }
        sleep 0.1
    done
    echo "window \"$title\" did not close" >&2
    exit 1
}

key() {
    xdotool key --delay 80 "$@"
    sleep 0.3
}

type_text() {
    xdotool type --delay 40 "$1"
    sleep 0.2
}

# The whole screen, trimmed to the windows on it.
shot() {
    sleep 0.3
    import -window root png:- | convert - -trim +repage "$OUT/$1.png"
    echo "saved docs/screenshots/$1.png"
}

MAIN="Programm zur Psychometrischen Einzelfalldiagnostik"
WIZARD="Optionen"
RESULT="Berechnugsergebnis"

wait_window "$MAIN"
shot 01-hauptform

# Every page of every kind. The main window's focus starts on the first
# analysis button; Tab moves to the next one after each wizard closes.
kinds=(ki kd1p kd2p rci)
for index in 0 1 2 3; do
    kind=${kinds[$index]}
    key Return
    wait_window "$WIZARD"
    if [ "$index" -le 1 ]; then first=0; else first=1; fi
    for page in $(seq "$first" 3); do
        shot "wizard-$kind-page$page"
        # Enter presses Weiter on the pages before the last.
        [ "$page" -lt 3 ] && key Return
    done
    if [ "$kind" = rci ]; then
        break
    fi
    key Escape
    wait_gone "$WIZARD"
    key Tab
done

# Still in the RCI wizard, on the values page with the focus in the first
# field: two calculations, the second after "Werte ändern".
key ctrl+a; type_text "94"
key Tab ctrl+a; type_text "108"
key Tab ctrl+a; type_text "0,89"
key alt+b
wait_window "$RESULT"
shot result-one-block
# From the report, Tab reaches "Werte ändern"; Enter presses it.
key Tab Return
wait_gone "$RESULT"
key alt+z
key alt+w
key ctrl+a; type_text "96"
key alt+b
wait_window "$RESULT"
shot result-two-blocks
# Esc is "Schliessen": the report and the wizard close.
key Escape
wait_gone "$RESULT"
wait_gone "$WIZARD"
sleep 1
shot 99-hauptform-again
