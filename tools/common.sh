# Shared by run.sh, test.sh and bench/startup.sh: the Debian packages each needs, and their
# install when missing.

# What building and running the player and the suite introduction program need (the X11
# client library's headers for the window frames the player asks for), with what the
# player uses at run time: xdg-open (xdg-utils) for links and documents, LibreOffice to read
# word-processor documents inside questionnaires, and the system's certificate authorities
# (ca-certificates, only recommended by libcurl) that mail over TLS is checked against.
QUORILO_RUN_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-image-formats-plugins qt6-translations-l10n
    libqt6svg6 libgl1-mesa-dev libzip-dev libcurl4-openssl-dev libxcb1-dev
    fonts-liberation fonts-dejavu-core tango-icon-theme
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    shared-mime-info xdg-utils ca-certificates
    libreoffice-writer-nogui
)

# What only the tests need besides: the sources' checks (git, clang-format), the sanitized and
# fuzz build (clang), the real parts the tests start themselves (X server and window manager,
# sound server, print scheduler, SMTP server, headless browser) and the tools that read back what
# the program wrote.
QUORILO_TEST_PACKAGES=(
    git clang libclang-rt-dev clang-format
    xvfb openbox xdotool x11-utils imagemagick
    pulseaudio gstreamer1.0-tools
    cups-daemon cups-client
    python3-aiosmtpd python3-cryptography
    poppler-utils zip unzip e2fsprogs
    desktop-file-utils libxml2-utils chromium
)

# What a build with -DQUORILO_BENCH=ON and bench/startup.sh need besides the run packages (the
# archive benchmark sets the system's unzip beside the player's own).
QUORILO_BENCH_PACKAGES=(
    libbenchmark-dev libxcb1-dev xvfb unzip
)

# Installs those of the named packages that are missing (through sudo when not root).
quorilo_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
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
