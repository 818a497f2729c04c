#!/usr/bin/env bash
# Builds the Debian package and checks it: contents, declared dependencies,
# that apt can satisfy them, and that the unpacked programs run.
# Usage: package_check.sh <build-dir>
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v dpkg-shlibdeps >/dev/null || { echo "SKIP: dpkg-dev missing"; exit 0; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >/dev/null) || fail "cpack"
deb=$(ls "$work"/zentu_*.deb)
echo "built $(basename "$deb") ($(stat -c %s "$deb") bytes)"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/zentu ./usr/bin/zentu-cli ./usr/lib/zentu/Zentu ./usr/lib/zentu/Zentu.qch \
         ./usr/share/applications/org.example.Zentu.desktop ./usr/share/metainfo/org.example.Zentu.metainfo.xml \
         ./usr/share/icons/hicolor/48x48/apps/org.example.Zentu.png; do
    grep -qx "$f" <<<"$contents" || fail "package lacks $f"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in libqt6widgets6 libqt6help6 libqt6sql6-sqlite qt6-translations-l10n qt6-qpa-plugins fonts-liberation; do
    grep -q "$dep" <<<"$depends" || fail "missing dependency $dep"
done
apt-get install --simulate --no-install-recommends "$deb" >/dev/null 2>&1 || fail "apt cannot satisfy the dependencies"

dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/zentu-cli" --version | grep -qx 'zentu-cli 2.4' || fail "unpacked zentu-cli"
QT_QPA_PLATFORM=offscreen timeout 20 "$work/root/usr/bin/zentu" & pid=$!
sleep 2
kill -0 $pid 2>/dev/null || fail "unpacked Zentu did not stay up"
kill $pid
echo "package ok"
