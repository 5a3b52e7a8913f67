#!/usr/bin/env bash
# Installs what is missing, builds the player and the suite introduction program in build/ and
# starts the player on the sample questionnaire.
set -euo pipefail
cd "$(dirname "$0")"
source tools/common.sh
quorilo_install_packages "${QUORILO_RUN_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
# The player with its modules, the suite introduction program and the sample questionnaire
# (written by the test builder), not the tests.
cmake --build build -j "$(quorilo_jobs)" --target qoplayer qooverview sample

sample=build/samples/esempio.qrl
if [ -f "$sample" ]; then
    exec build/bin/qoplayer "$(pwd)/$sample" "$@"
fi
exec build/bin/qoplayer "$@"
