#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, but
# only those that are missing. Sourced by run.sh and test.sh.

# What building and running the program needs (./run.sh).
ZENTU_PACKAGES=(
    cmake g++ make
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools libgl-dev
    libqt6sql6-sqlite qt6-translations-l10n qt6-svg-dev
    fonts-liberation fonts-dejavu-core
    zlib1g-dev libboost-dev
    scdoc
)

# What the tests, sanitizer and fuzz runs and benchmarks need besides
# (./test.sh).
ZENTU_TEST_PACKAGES=(
    xvfb xauth imagemagick xdotool openbox x11-utils
    desktop-file-utils appstream dpkg-dev lintian bash-completion
    clang libclang-rt-14-dev
    libbenchmark-dev
    poppler-utils unzip python3-docx
    locales groff-base
)

# The C library's locales the tests run under: our users' German one and an
# English one with a decimal point.
ZENTU_LOCALES=(de_DE.UTF-8 en_US.UTF-8)

# Installs what is missing of the program's packages, and with "tests" of
# the test packages too (then also the locales the tests run under).
zentu_install_packages() {
    local wanted=("${ZENTU_PACKAGES[@]}")
    [ "${1:-}" = tests ] && wanted+=("${ZENTU_TEST_PACKAGES[@]}")
    local missing=()
    local pkg
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing missing packages: ${missing[*]}"
        local sudo=()
        if [ "$(id -u)" -ne 0 ]; then
            command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; return 1; }
            sudo=(sudo)
        fi
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
            "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
            return 1
    fi
    if [ "${1:-}" = tests ]; then
        zentu_generate_locales
    fi
}

# Generates the locales in ZENTU_LOCALES that the C library does not have yet,
# so that the tests meet the decimal comma where a German user's machine has it
# (Qt reads LANG by itself, but strtod, printf and friends go by these).
zentu_generate_locales() {
    local missing=() loc
    for loc in "${ZENTU_LOCALES[@]}"; do
        # locale -a writes de_DE.utf8 for de_DE.UTF-8.
        locale -a 2>/dev/null | grep -qix "${loc%%.*}.utf-\\?8" || missing+=("$loc")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Generating missing locales: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Need root or sudo to generate: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    for loc in "${missing[@]}"; do
        # Uncomment the entry Debian ships, or add it where there is none.
        if grep -qE "^# *${loc//./\\.} UTF-8\$" /etc/locale.gen; then
            "${sudo[@]}" sed -i -E "s/^# *(${loc//./\\.} UTF-8)\$/\\1/" /etc/locale.gen
        elif ! grep -qE "^${loc//./\\.} UTF-8\$" /etc/locale.gen; then
            echo "$loc UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
        fi
    done
    "${sudo[@]}" locale-gen >/dev/null
}

zentu_build() {
    local dir=$1; shift
    cmake -S "$ZENTU_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null &&
        cmake --build "$dir" --parallel "$(nproc)"
}

# --- Sanitizers and fuzzing (test.sh) ---------------------------------------

# The whole project and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report ends the test that caused it.
zentu_build_sanitized() {
    local dir=$1; shift
    zentu_build "$dir" -DCMAKE_BUILD_TYPE=Debug \
        "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
        "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" "$@"
}

# Runtime options for a sanitized run. The suppression files only name code
# from outside the project (Qt, fontconfig, ...), each entry with its reason.
zentu_sanitizer_env() {
    local supp="$ZENTU_ROOT/tests/sanitizers"
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
    export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="suppressions=$supp/ubsan.supp:print_stacktrace=1:halt_on_error=1"
}

# The libFuzzer targets, built with clang; the libraries they call are
# instrumented too, so that the fuzzer sees their branches. Only the fuzz
# targets are built, the rest of the project is merely configured.
zentu_build_fuzz() {
    local dir=$1; shift
    CC=clang CXX=clang++ cmake -S "$ZENTU_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZENTU_FUZZ=ON -DZENTU_BENCH=OFF \
        "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
        "$@" >/dev/null &&
        cmake --build "$dir" --parallel "$(nproc)" --target zentu_fuzzers
}
