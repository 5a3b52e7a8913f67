#!/usr/bin/env bash
# Installs what is missing, checks the sources' formatting and layering, then builds and runs
# every test: once as built for users, once with AddressSanitizer and
# UndefinedBehaviorSanitizer (with clang, which also builds the fuzz targets and replays their
# corpus).
set -euo pipefail
cd "$(dirname "$0")"
source tools/common.sh
quorilo_install_packages "${QUORILO_RUN_PACKAGES[@]}" "${QUORILO_TEST_PACKAGES[@]}"

jobs=$(quorilo_jobs)
export QT_QPA_PLATFORM=offscreen

tools/check_sources.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${QUORILO_SKIP_SANITIZED:-0}" != 1 ]; then
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_COMPILER=clang++ -DQUORILO_SANITIZE=ON -DQUORILO_FUZZ=ON
    cmake --build build-sanitize -j "$jobs"
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
fi
