#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed program:
# layout, launcher, desktop files, and that the installed Zentu finds its help.
# Usage: install_check.sh <build-dir>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/zentu bin/zentu-cli lib/zentu/Zentu lib/zentu/Zentu.qch \
         share/applications/org.example.Zentu.desktop share/metainfo/org.example.Zentu.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.example.Zentu.svg; do
    [ -e "$prefix/$f" ] || fail "missing $f"
done
for size in 16 22 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/org.example.Zentu.png
    [ -f "$icon" ] || fail "missing icon $size"
done
[ "$(readlink -f "$prefix/bin/zentu")" = "$(readlink -f "$prefix/lib/zentu/Zentu")" ] || fail "launcher does not lead to the program"
echo "layout ok"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/org.example.Zentu.desktop" || fail "desktop-file-validate"
    echo "desktop entry valid"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/org.example.Zentu.metainfo.xml" >/dev/null || fail "appstreamcli validate"
    echo "metainfo valid"
fi

LANG=de_DE.UTF-8 "$prefix/bin/zentu-cli" kd2p --wert1=110 --wert2=95 --rel1=0.9 | grep -qx 'Kritische Differenz: 13,15' \
    || fail "installed zentu-cli"
echo "zentu-cli ok"

# The installed program, started through its launcher: its help button must
# open the help viewer, not the help-missing message.
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: no xvfb-run/xdotool"; exit 0; }
cat > "$prefix/session.sh" <<'SESSION'
set -u
"$1" &
pid=$!
title='Programm zur Psychometrischen Einzelfalldiagnostik'
for _ in $(seq 100); do
    win=$(xdotool search --name "^$title\$" 2>/dev/null | head -n1) && [ -n "$win" ] && break
    sleep 0.1
done
[ -n "${win:-}" ] || { echo "main window did not appear"; kill $pid; exit 1; }
sleep 0.5
xdotool mousemove --window "$win" 432 28 click 1   # "Hilfe (F1)"
found=1
for _ in $(seq 100); do
    if xdotool search --name 'Hilfe' 2>/dev/null | grep -q .; then found=0; break; fi
    sleep 0.1
done
xdotool search --name '.' getwindowname %@ 2>/dev/null | sort -u | sed 's/^/window: /'
kill $pid 2>/dev/null
exit $found
SESSION
env -u QT_QPA_PLATFORM LANG=de_DE.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash "$prefix/session.sh" "$prefix/bin/zentu" || fail "installed program did not open its help"
echo "installed program opens its help"
