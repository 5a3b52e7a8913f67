# Shared by run.sh and test.sh: installs the Debian packages the player needs when they are missing.

QUORILO_PACKAGES=(
    build-essential cmake ninja-build pkg-config clang libclang-rt-dev clang-format git
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-image-formats-plugins qt6-translations-l10n
    libqt6svg6 pulseaudio gstreamer1.0-tools
    libgl1-mesa-dev libzip-dev libcurl4-openssl-dev
    fonts-liberation fonts-dejavu-core tango-icon-theme
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    poppler-utils zip unzip xvfb openbox
    cups-daemon cups-client
    python3-aiosmtpd python3-cryptography e2fsprogs
    xdg-utils
    xdotool imagemagick desktop-file-utils shared-mime-info
    libreoffice-writer-nogui
    libxml2-utils chromium
)

# What a build with -DQUORILO_BENCH=ON and bench/startup.sh need besides.
QUORILO_BENCH_PACKAGES=(
    libbenchmark-dev libxcb1-dev xvfb
)

quorilo_install_packages() {
    local missing=()
    local pkg
    for pkg in "${QUORILO_PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

quorilo_jobs() {
    nproc 2>/dev/null || echo 4
}
