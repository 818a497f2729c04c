#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, but
# only those that are missing. Sourced by run.sh and test.sh.

ZENTU_PACKAGES=(
    cmake g++ make
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools libgl-dev
    libqt6sql6-sqlite qt6-translations-l10n
    fonts-liberation fonts-dejavu-core
    xvfb xauth imagemagick xdotool openbox
    desktop-file-utils appstream
    clang libclang-rt-14-dev
    libbenchmark-dev
)

zentu_install_packages() {
    local missing=()
    local pkg
    for pkg in "${ZENTU_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

zentu_build() {
    local dir=$1; shift
    cmake -S "$ZENTU_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null &&
        cmake --build "$dir" --parallel "$(nproc)"
}
